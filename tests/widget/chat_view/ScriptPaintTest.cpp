// What the transcript draws for text in every script: each bubble holds all of its text and
// nothing outside it, the lines drawn are the lines measured, and right-to-left text reads from
// the right.
#include "tests/support/TextTestSupport.h"
#include "ChatFixture.h"
#include "tests/support/ReferenceTextLayout.h"

#include <QPainter>
#include <QTextLayout>

namespace {

class ScriptPaint : public ChatFixture
{
protected:
    struct Bubble
    {
        QRect text;    // the measured text rectangle, in view coordinates
        QRect outline; // the bubble's outline, 4 pixels outside it
        int lines = 0;
    };

    // Where the control's state says the bubbles are, measured independently of the control.
    std::vector<Bubble> bubbles() const
    {
        std::vector<Bubble> result;
        const TStringList& list = *chat->Strings();
        const int wrap = chat->ClientWidth() / 2 - TChatControl::Margin;
        for (int i = 0; i < list.Count(); ++i) {
            const QStringView text = list.StringView(i);
            const text::TextExtent extent = reference::measureWithHeight(text_test::drawnFont(engine(), text), text, wrap);
            const int top = static_cast<int>(chat->MessageTops()[std::size_t(i)] - chat->ScrollPos());
            const bool right = reinterpret_cast<std::uintptr_t>(list.Objects(i)) != 0;
            const int left = right ? chat->ClientWidth() - TChatControl::Margin - extent.width : TChatControl::Margin;
            Bubble bubble;
            bubble.text = QRect(left, top, extent.width, extent.height);
            bubble.outline = bubble.text.adjusted(-4, -4, 4, 4);
            bubble.lines = extent.lines;
            result.push_back(bubble);
        }
        return result;
    }

    // The pixels painted outside every bubble (the control's face colour is all there may be).
    static int strayPixels(const QImage& image, const std::vector<Bubble>& all, QPoint* first = nullptr)
    {
        int stray = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((line[x] & 0xFFFFFF) == (kFace & 0xFFFFFF))
                    continue;
                const bool inside = std::any_of(all.begin(), all.end(), [&](const Bubble& b) { return b.outline.contains(x, y); });
                if (!inside && stray++ == 0 && first)
                    *first = QPoint(x, y);
            }
        }
        return stray;
    }

    // Whether a band of rows inside a bubble's text rectangle holds ink (pixels that are not the
    // bubble's own colour).
    static bool hasInk(const QImage& image, const QRect& band, QRgb fill)
    {
        const QRect r = band & image.rect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != (fill & 0xFFFFFF))
                    return true;
        return false;
    }
};

// A word wider than the wrapping width widens the bubble; the text must still be drawn in the
// lines it was measured in, not wrapped again at the widened width (which left blank lines at the
// bottom of the bubble, or cut its last letter). U+FFFC, which Qt reports with a negative
// advance, takes no room and shows nothing.
TEST_F(ScriptPaint, EveryMeasuredLineIsDrawnInsideItsBubble)
{
    const QString cases[] = {
        QString(60, u'W') + u' ' + u"abc "_qs.repeated(40) + u"end"_qs,
        QString(26, u'e') + u' ' + QString(19, u'o') + u"  "_qs + QString(46, u'a'),
        QString(20, u'W') + QString(60, QChar(0xFFFC)) + u"END"_qs,
        QString(300, QChar(0xFFFC)) + u"hello world"_qs,
        u"for \u00e2\u0080\u009cwrong\u00e2\u0080\u009d; you can say the same thing"_qs,
    };
    for (const QString& text : cases) {
        for (std::uint8_t participant : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "participant " << int(participant) << ": " << text.left(40).toStdString());
            chat->Strings()->Clear();
            chat->AddMessage(participant, text);
            const QImage image = clientImage();
            const std::vector<Bubble> all = bubbles();
            ASSERT_EQ(all.size(), 1u);
            QPoint first;
            EXPECT_EQ(strayPixels(image, all, &first), 0) << "first at " << first.x() << ", " << first.y();
            const Bubble& b = all.front();
            const QRgb fill = participant ? kMoneyGreen : kSkyBlue;
            for (int line = 0; line < b.lines; ++line) {
                const QRect band(b.text.left(), b.text.top() + line * lineHeight(), b.text.width(), lineHeight());
                if (band.bottom() < 0 || band.top() >= image.height())
                    continue;
                EXPECT_TRUE(hasInk(image, band, fill)) << "line " << line << " of " << b.lines << " is blank";
            }
        }
    }
}

// Real text of many scripts, at several widths and scroll positions: no ink outside a bubble.
TEST_F(ScriptPaint, RealTextStaysInsideItsBubbles)
{
    int checkedScripts = 0;
    for (const char* name : {"russian", "hebrew", "chinese", "japanese", "korean", "arabic", "persian", "hindi", "thai", "emoji"}) {
        const std::vector<QString> texts = reference::corpus(name);
        if (texts.empty())
            continue;
        ++checkedScripts;
        chat->Strings()->Clear();
        for (std::size_t i = 0; i < texts.size() && chat->Strings()->Count() < 40; i += std::max<std::size_t>(1, texts.size() / 40)) {
            if (texts[i].size() < 400)
                chat->AddMessage(static_cast<std::uint8_t>(i % 2), texts[i]);
        }
        for (int width : {380, 635, 1000}) {
            resizeClient(width, 223);
            settle();
            for (int pages = 0; pages < 4; ++pages) {
                SCOPED_TRACE(testing::Message() << name << " at width " << width << ", " << pages << " pages up");
                const QImage image = clientImage();
                QPoint first;
                EXPECT_EQ(strayPixels(image, bubbles(), &first), 0) << "first at " << first.x() << ", " << first.y();
                scroll(SB_PAGEUP);
            }
            scroll(SB_BOTTOM);
        }
    }
    if (checkedScripts == 0)
        GTEST_SKIP() << "No text corpora in $CHAT_TEXT_CORPORA (scripts/text-corpora.sh makes them)";
}

// A right-to-left message is set in the visual order of the bidirectional algorithm, in the
// direction of its first strong character, and its lines start at the right of its bubble on
// either side of the transcript.
TEST_F(ScriptPaint, RightToLeftTextReadsFromTheRight)
{
    const struct
    {
        QString text;
        bool orderDiffers; // whether left-to-right setting would order it otherwise
    } cases[] = {
        {u"ארובה!"_qs, true},
        {u"جورجيا Georgia 268"_qs, true},
        {u"שלום עולם, זוהי הודעה ארוכה שנשברת לכמה שורות בתוך הבועה שלה"_qs, false},
    };
    for (const auto& [text, orderDiffers] : cases) {
        for (std::uint8_t participant : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "participant " << int(participant) << ": " << text.toStdString());
            chat->Strings()->Clear();
            chat->AddMessage(participant, text);
            const QImage image = clientImage();
            const Bubble b = bubbles().front();
            const QRgb fill = participant ? kMoneyGreen : kSkyBlue;
            // Each line as Qt sets it right to left, drawn against the right edge of the text
            // rectangle on the bubble's colour, must be what the control drew there.
            std::vector<text::TextLine> lines;
            engine().breakLines(text, chat->ClientWidth() / 2 - TChatControl::Margin, lines);
            ASSERT_EQ(int(lines.size()), b.lines);
            QImage expected = image.copy(b.text);
            expected.fill(fill);
            QPainter painter(&expected);
            painter.setFont(text_test::drawnFont(engine(), text));
            painter.setPen(Qt::black);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                QTextLayout layout(text::TextEngine::lineText(text, lines[i]), text_test::drawnFont(engine(), text));
                QTextOption option;
                option.setTextDirection(Qt::RightToLeft);
                option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
                layout.setTextOption(option);
                layout.beginLayout();
                QTextLine line = layout.createLine();
                line.setLineWidth(1e6);
                line.setPosition(QPointF(0, -line.ascent())); // the layout's origin on the baseline
                layout.endLayout();
                layout.draw(&painter, QPointF(b.text.width() - lines[i].width, int(i) * lineHeight() + engine().ascent()));
            }
            painter.end();
            EXPECT_EQ(image.copy(b.text), expected);
            // Where the same lines set left to right would look different, they do.
            if (!orderDiffers)
                continue;
            QImage leftToRight = expected;
            leftToRight.fill(fill);
            QPainter ltr(&leftToRight);
            ltr.setFont(text_test::drawnFont(engine(), text));
            ltr.setPen(Qt::black);
            ltr.setLayoutDirection(Qt::LeftToRight);
            for (std::size_t i = 0; i < lines.size(); ++i)
                ltr.drawText(QPoint(b.text.width() - lines[i].width, int(i) * lineHeight() + engine().ascent()),
                             text::TextEngine::lineText(text, lines[i]));
            ltr.end();
            EXPECT_NE(image.copy(b.text), leftToRight);
        }
    }
}

} // namespace
