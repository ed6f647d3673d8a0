// DrawTextW sets each text in the direction of its first strong character, as Qt's layout does:
// a text that starts with Latin letters and holds Hebrew or Arabic words is drawn left to right
// against the alignment asked for, and one that starts with a right-to-left letter (digits and
// spaces before it have no direction) is drawn right to left against the right edge.

#include "tests/support/TextTestSupport.h"
#include "PlatformTestSupport.h"

#include "platform/DrawText.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <climits>

using platform_test::blankImage;
using platform_test::testFont;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 40;
constexpr RECT kRect{10, 8, 310, 30};

QImage drawnByDrawText(const QString& text, UINT format)
{
    QImage image = blankImage(kWidth, kHeight);
    QPainter painter(&image);
    DeviceContext dc(&painter, image.rect());
    dc.selectFont(testFont());
    dc.opaqueBackground = false;
    dc.textColor = Qt::black;
    RECT rect = kRect;
    DrawTextW(&dc, text.constData(), int(text.size()), &rect, format);
    return image;
}

// The text as Qt draws it in the given direction, against the left edge of the rectangle when
// left to right and against its right edge when right to left.
QImage drawnByQt(const QString& text, Qt::LayoutDirection direction)
{
    DeviceContext measuring;
    measuring.selectFont(testFont());
    const text::TextEngine& engine = measuring.textEngine();
    const int width = engine.measure(text, INT_MAX).width;
    QImage image = blankImage(kWidth, kHeight);
    QPainter painter(&image);
    painter.setFont(text_test::drawnFont(engine, text));
    painter.setPen(Qt::black);
    painter.setLayoutDirection(direction);
    const int left = direction == Qt::RightToLeft ? kRect.right - width : kRect.left;
    painter.drawText(QPoint(left, kRect.top + engine.ascent()), text);
    return image;
}

int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(DrawTextDirection, TheFirstStrongCharacterSetsTheDirection)
{
    const struct
    {
        const char* name;
        QString text;
        Qt::LayoutDirection direction;
    } cases[] = {
        {"Latin first, Hebrew after", u"Georgia \u05D0\u05D1\u05D2 268"_qs, Qt::LeftToRight},
        {"Latin first, Arabic after", u"Tbilisi \u0645\u062F\u064A\u0646\u0629 42"_qs, Qt::LeftToRight},
        {"digits, then Latin, then Hebrew", u"268 Georgia \u05D0\u05D1\u05D2"_qs, Qt::LeftToRight},
        {"Hebrew first, Latin after", u"\u05D0\u05D1\u05D2 Georgia 268"_qs, Qt::RightToLeft},
        {"digits, then Hebrew, then Latin", u"268 \u05D0\u05D1\u05D2 Georgia"_qs, Qt::RightToLeft},
        {"Arabic first, Latin after", u"\u0645\u062F\u064A\u0646\u0629 Tbilisi 42"_qs, Qt::RightToLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = drawnByQt(c.text, c.direction);
        const Qt::LayoutDirection other = c.direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight;
        ASSERT_GT(differingPixels(expected, drawnByQt(c.text, other)), 0) << "the two directions draw alike";
        for (UINT format : {UINT(DT_LEFT), UINT(DT_LEFT | DT_WORDBREAK), UINT(DT_RIGHT)}) {
            SCOPED_TRACE(format);
            if (c.direction == Qt::LeftToRight && (format & DT_RIGHT))
                continue; // set left to right, but against the other edge
            EXPECT_EQ(differingPixels(drawnByDrawText(c.text, format), expected), 0);
        }
    }
}

} // namespace
