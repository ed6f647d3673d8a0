// DrawTextW: measuring with DT_CALCRECT, and drawing lines, background and clipping into an image.

#include "tests/support/TextTestSupport.h"
#include "PlatformTestSupport.h"
#include "tests/support/ReferenceTextLayout.h"

#include "platform/DrawText.h"

#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

using platform_test::qtLineWidth;
using platform_test::testFont;

namespace {

class DrawTextMeasure : public ::testing::Test
{
protected:
    DrawTextMeasure() { dc.selectFont(testFont()); }

    const text::TextEngine& engine() const { return dc.textEngine(); }
    int width(const QString& text) const { return reference::lineWidth(text_test::drawnFont(engine(), text), text); }

    // Measures text into a rectangle at (7, 5) of the given width and a height of 3.
    RECT measure(const QString& text, int rectWidth, UINT format, int* height = nullptr)
    {
        RECT r{7, 5, 7 + rectWidth, 8};
        const int h = DrawTextW(&dc, text.constData(), int(text.size()), &r, DT_CALCRECT | format);
        if (height)
            *height = h;
        return r;
    }

    DeviceContext dc; // measuring only: no painter
};

struct MeasureCase
{
    const char* name;
    QString text;
    // The rectangle is as wide as widthOf measures plus widthAdjust, or widthAdjust alone.
    QString widthOf;
    int widthAdjust;
    UINT format;
    QStringList lines; // the lines the text must break into
};

TEST_F(DrawTextMeasure, RectangleFollowsTheLinesOfTheText)
{
    const MeasureCase cases[] = {
        {"short text narrows", u"Hello"_qs, {}, 1000, DT_WORDBREAK, {u"Hello"_qs}},
        {"long word widens, unsplit", u"Incomprehensibilities"_qs, {}, 20, DT_WORDBREAK,
         {u"Incomprehensibilities"_qs}},
        {"two words, 1 px", u"Hello world"_qs, {}, 1, DT_WORDBREAK, {u"Hello"_qs, u"world"_qs}},
        {"exactly two words fit", u"ab ab ab ab"_qs, u"ab ab"_qs, 0, DT_WORDBREAK, {u"ab ab"_qs, u"ab ab"_qs}},
        {"one pixel short of two", u"ab ab ab ab"_qs, u"ab ab"_qs, -1, DT_WORDBREAK,
         {u"ab"_qs, u"ab"_qs, u"ab"_qs, u"ab"_qs}},
        {"greedy fill leaves a rest", u"ab ab ab ab ab"_qs, u"ab ab ab"_qs, 0, DT_WORDBREAK,
         {u"ab ab ab"_qs, u"ab ab"_qs}},
        {"further spaces start the next line", u"ab  cd"_qs, {}, 1, DT_WORDBREAK, {u"ab"_qs, u" cd"_qs}},
        {"CR", u"ab\rcdef"_qs, {}, 1000, DT_WORDBREAK, {u"ab"_qs, u"cdef"_qs}},
        {"LF", u"ab\ncdef"_qs, {}, 1000, DT_WORDBREAK, {u"ab"_qs, u"cdef"_qs}},
        {"CR-LF", u"ab\r\ncdef"_qs, {}, 1000, DT_WORDBREAK, {u"ab"_qs, u"cdef"_qs}},
        {"LF-CR", u"ab\n\rcdef"_qs, {}, 1000, DT_WORDBREAK, {u"ab"_qs, u"cdef"_qs}},
        {"CR-CR", u"ab\r\rcdef"_qs, {}, 1000, DT_WORDBREAK, {u"ab"_qs, {}, u"cdef"_qs}},
        {"LF-LF", u"ab\n\ncdef"_qs, {}, 1000, DT_WORDBREAK, {u"ab"_qs, {}, u"cdef"_qs}},
        {"CR-LF twice", u"ab\r\n\r\ncdef"_qs, {}, 1000, DT_WORDBREAK, {u"ab"_qs, {}, u"cdef"_qs}},
        {"break at the end", u"abcd\n"_qs, {}, 1000, DT_WORDBREAK, {u"abcd"_qs}},
        {"CR-LF at the end", u"abcd\r\n"_qs, {}, 1000, DT_WORDBREAK, {u"abcd"_qs}},
        {"empty text", QString(), {}, 1000, DT_WORDBREAK, {QString()}},
        // Measured with the ampersand, not as a mnemonic prefix (which would measure "ab").
        {"ampersand is a character", u"a&b"_qs, {}, 1000, DT_WORDBREAK, {u"a&b"_qs}},
        {"tab is zero wide", u"a\tb"_qs, {}, 1000, DT_WORDBREAK, {u"a\tb"_qs}},
        {"tabs alone", u"\t\t"_qs, {}, 1000, DT_WORDBREAK, {u"\t\t"_qs}},
        {"no wrapping without DT_WORDBREAK", u"Hello world"_qs, {}, 1, 0, {u"Hello world"_qs}},
        {"pictographs break between each other", u"😀😀😀"_qs, {}, 1, DT_WORDBREAK, {u"😀"_qs, u"😀"_qs, u"😀"_qs}},
        {"a family, a flag and a skin tone stay whole", u"👨‍👩‍👧‍👦🇩🇪👍🏽"_qs, {}, 1, DT_WORDBREAK,
         {u"👨‍👩‍👧‍👦"_qs, u"🇩🇪"_qs, u"👍🏽"_qs}},
        {"emoji words", u"😀😀 🇩🇪"_qs, {}, 1, DT_WORDBREAK, {u"😀"_qs, u"😀"_qs, u"🇩🇪"_qs}},
        {"ideographs break between each other", u"漢字かな"_qs, {}, 1, DT_WORDBREAK,
         {u"漢"_qs, u"字"_qs, u"か"_qs, u"な"_qs}},
        {"no line starts with closing punctuation", u"漢字。漢字"_qs, {}, 1, DT_WORDBREAK,
         {u"漢"_qs, u"字。"_qs, u"漢"_qs, u"字"_qs}},
        {"a Latin hyphen does not break", u"well-known and/or"_qs, {}, 1, DT_WORDBREAK,
         {u"well-known"_qs, u"and/or"_qs}},
        {"a space that a mark follows does not break", u"ab \u0301cd"_qs, {}, 1, DT_WORDBREAK, {u"ab \u0301cd"_qs}},
        {"control characters take no room", u"a\u009Cb\uFFFCc"_qs, {}, 1000, DT_WORDBREAK, {u"abc"_qs}},
    };
    // A line is as high as the font's ascent and descent, without the leading between lines.
    const int lineHeight = engine().lineHeight();
    const QFontMetrics metrics(engine().font());
    ASSERT_EQ(lineHeight, metrics.ascent() + metrics.descent());
    for (const MeasureCase& c : cases) {
        const int rectWidth = (c.widthOf.isEmpty() ? 0 : width(c.widthOf)) + c.widthAdjust;
        int widest = 0;
        for (const QString& line : c.lines)
            widest = std::max(widest, width(line));
        // Lines of the engine's font alone are one line height each; lines that use a taller
        // font (Han, kana) are as tall as Qt lays them out, and ink reaching past them (colour
        // emoji) takes room, as the reference measures them.
        const bool engineFontOnly = std::all_of(c.text.begin(), c.text.end(), [](QChar ch) { return ch.unicode() < 0x180; });
        const int expectedHeight =
            engineFontOnly ? int(c.lines.size()) * lineHeight
                           : reference::measureWithHeight(text_test::drawnFont(engine(), c.text), c.text,
                                                (c.format & DT_WORDBREAK) ? rectWidth : INT_MAX)
                                 .height;
        if (!engineFontOnly)
            EXPECT_GE(expectedHeight, int(c.lines.size()) * lineHeight) << c.name;
        const RECT expected{7, 5, 7 + widest, 5 + expectedHeight};
        for (UINT align : {DT_LEFT, DT_RIGHT}) {
            SCOPED_TRACE(testing::Message() << c.name << (align == DT_RIGHT ? " (DT_RIGHT)" : " (DT_LEFT)"));
            int height = -1;
            EXPECT_EQ(measure(c.text, rectWidth, c.format | align, &height), expected);
            EXPECT_EQ(height, expectedHeight);
        }
    }
}

TEST_F(DrawTextMeasure, CountMinusOneReadsToTheNul)
{
    const QString buffer = u"Hello world\0 and more text"_qs;
    RECT all{0, 0, 1000, 0};
    RECT toNul = all;
    RECT counted = all;
    DrawTextW(&dc, buffer.constData(), int(buffer.size()), &all, DT_CALCRECT | DT_WORDBREAK);
    DrawTextW(&dc, buffer.constData(), -1, &toNul, DT_CALCRECT | DT_WORDBREAK);
    DrawTextW(&dc, buffer.constData(), 11, &counted, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(toNul, counted);
    EXPECT_EQ(toNul.right, width(u"Hello world"_qs));
    EXPECT_GT(all.right, toNul.right);
}

// Drawing into an image through a device context whose drawing area is the whole image.
class DrawTextPaint : public ::testing::Test
{
protected:
    static constexpr QRgb kBackground = qRgb(0, 160, 0);

    QImage draw(const QString& text, RECT rect, UINT format, QRect clip = QRect(0, 0, 200, 60),
                int* result = nullptr)
    {
        QImage image = platform_test::blankImage(200, 60);
        QPainter painter(&image);
        DeviceContext dc(&painter, clip);
        dc.selectFont(testFont());
        dc.backgroundColor = QColor::fromRgb(kBackground);
        dc.textColor = Qt::black;
        lineHeight = dc.textEngine().lineHeight();
        const int r = DrawTextW(&dc, text.constData(), int(text.size()), &rect, format);
        if (result)
            *result = r;
        painter.end();
        return image;
    }

    int lineHeight = 0;
};

// Each line paints exactly its own rectangle (background, with ink on it), clipped to the
// drawing rectangle, and its ink starts at the left edge or ends at the right edge.
TEST_F(DrawTextPaint, LinesFillTheirRectanglesAgainstTheAlignedEdge)
{
    const struct
    {
        const char* name;
        QString text;
        UINT format;
        RECT rect;
        QStringList lines;
    } cases[] = {
        {"left", u"Hl"_qs, DT_LEFT, {20, 10, 180, 40}, {u"Hl"_qs}},
        {"right", u"Hl"_qs, DT_RIGHT, {20, 10, 180, 40}, {u"Hl"_qs}},
        {"left, two lines", u"Hl\nHlHlH"_qs, DT_LEFT | DT_WORDBREAK, {20, 10, 180, 50}, {u"Hl"_qs, u"HlHlH"_qs}},
        {"right, two lines", u"HlHlHl\nHl"_qs, DT_RIGHT | DT_WORDBREAK, {20, 10, 180, 50},
         {u"HlHlHl"_qs, u"Hl"_qs}},
        {"right, wrapped", u"Hl HlHl"_qs, DT_RIGHT | DT_WORDBREAK, {160, 3, 190, 50}, {u"Hl"_qs, u"HlHl"_qs}},
        {"too wide for the rectangle", u"HHHHHHHHHH"_qs, DT_LEFT | DT_WORDBREAK, {20, 10, 50, 40},
         {u"HHHHHHHHHH"_qs}},
    };
    const QFont font = text::TextEngine::ForFont(testFont())->font();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = draw(c.text, c.rect, c.format);
        const QRect target(QPoint(c.rect.left, c.rect.top), QPoint(c.rect.right - 1, c.rect.bottom - 1));
        const bool right = c.format & DT_RIGHT;
        std::vector<QRect> lineRects;
        for (int i = 0; i < c.lines.size(); ++i) {
            const int w = qtLineWidth(font, c.lines[i]);
            const int x = right ? c.rect.right - w : c.rect.left;
            lineRects.push_back(QRect(x, c.rect.top + i * lineHeight, w, lineHeight) & target);
        }
        int wrongOutside = 0, whiteInside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool inside = std::any_of(lineRects.begin(), lineRects.end(),
                                                [&](const QRect& r) { return r.contains(x, y); });
                const bool white = image.pixel(x, y) == qRgb(255, 255, 255);
                wrongOutside += !inside && !white;
                whiteInside += inside && white;
            }
        }
        EXPECT_EQ(wrongOutside, 0) << "pixels painted outside the lines' rectangles";
        EXPECT_EQ(whiteInside, 0) << "pixels of the lines' rectangles left unpainted";
        for (const QRect& lineRect : lineRects) {
            const QRect ink = platform_test::inkBounds(image.copy(lineRect), kBackground).translated(lineRect.topLeft());
            ASSERT_FALSE(ink.isNull());
            if (right)
                EXPECT_GE(ink.right(), c.rect.right - 3) << "ink ends at " << ink.right();
            else
                EXPECT_LE(ink.left(), c.rect.left + 2) << "ink starts at " << ink.left();
        }
    }
}

TEST_F(DrawTextPaint, NothingIsDrawnForARectangleOutsideTheDrawingArea)
{
    const struct
    {
        RECT rect;
        bool reachesClip;
    } cases[] = {
        {{120, 35, 190, 55}, false}, // below and to the right of the clip
        {{0, 30, 90, 55}, false},    // just below: the clip's last row is 29
        {{100, 0, 190, 25}, false},  // just to the right
        {{60, 20, 190, 55}, true},   // overlapping: drawn
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rect left " << c.rect.left << " top " << c.rect.top);
        int result = 0;
        const QImage image = draw(u"Hl Hl"_qs, c.rect, DT_LEFT | DT_WORDBREAK, QRect(0, 0, 100, 30), &result);
        EXPECT_EQ(!platform_test::inkBounds(image).isNull(), c.reachesClip);
        if (!c.reachesClip) {
            EXPECT_EQ(result, c.rect.bottom - c.rect.top);
        }
    }
}

TEST_F(DrawTextPaint, AmpersandIsDrawn)
{
    // The dark pixels of the glyphs: the ampersand adds its own and pushes the "b" right.
    const auto isGlyph = [](QRgb pixel) { return qGray(pixel) < 80; };
    int withCount = 0, withoutCount = 0;
    const QRect with = platform_test::inkBounds(draw(u"a&b"_qs, {10, 10, 190, 40}, DT_LEFT), isGlyph, &withCount);
    const QRect without = platform_test::inkBounds(draw(u"ab"_qs, {10, 10, 190, 40}, DT_LEFT), isGlyph, &withoutCount);
    EXPECT_GE(with.right() - without.right(), qtLineWidth(testFont(), u"&"_qs) - 2);
    EXPECT_GT(withCount, withoutCount + 10);
}

// The soft hyphen shows nothing where no line breaks at it: a line with it draws what the line
// without it draws, wherever it stands (Qt itself would draw one at a text's end, and before an
// emoji).
TEST_F(DrawTextPaint, SoftHyphenShowsNothing)
{
    const struct
    {
        QString text;
        QString shown;
    } cases[] = {
        {u"hello world\u00AD"_qs, u"hello world"_qs},
        {u"co\u00ADop"_qs, u"coop"_qs},
        {u"see\u00AD\U0001F600"_qs, u"see\U0001F600"_qs},
        {u"\u05E9\u05DC\u00AD"_qs, u"\u05E9\u05DC"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        for (UINT format : {UINT(DT_LEFT), UINT(DT_RIGHT)}) {
            const QImage with = draw(c.text, {10, 10, 190, 40}, format);
            const QImage without = draw(c.shown, {10, 10, 190, 40}, format);
            EXPECT_EQ(with, without) << (format == DT_RIGHT ? "right" : "left");
        }
    }
}

// Marks that hang below a line (Devanagari vowel signs under a conjunct) reach into the box of
// the line below: every background is painted before any text, so the next line's background
// does not cover them.
TEST_F(DrawTextPaint, MarksBelowALineSurviveTheNextLine)
{
    const QString candidates[] = {u"ड्रृ"_qs, u"ह्रृ"_qs, u"द्यु"_qs, u"क्रु"_qs, u"ट्रू"_qs};
    const auto isInk = [](QRgb pixel) { return qGreen(pixel) < 100; }; // dark on white and on the green background
    int checked = 0;
    for (const QString& word : candidates) {
        SCOPED_TRACE(word.toStdString());
        // The word alone, on the first line of a wide rectangle.
        const QImage alone = draw(word, {10, 5, 190, 55}, DT_LEFT | DT_WORDBREAK);
        QRect below(0, 5 + lineHeight, 200, lineHeight);
        const QRect hanging = platform_test::inkBounds(alone.copy(below), isInk);
        if (hanging.isNull())
            continue; // nothing of it reaches below its line in this font
        ++checked;
        // The same word with a second line under it: what hung below must still be there.
        const QImage twoLines = draw(word + u"\n"_qs + word, {10, 5, 190, 55}, DT_LEFT | DT_WORDBREAK);
        int lost = 0;
        for (int y = below.top(); y < below.top() + 3; ++y)
            for (int x = 0; x < 200; ++x)
                lost += isInk(alone.pixel(x, y)) && !isInk(twoLines.pixel(x, y));
        EXPECT_EQ(lost, 0) << "pixels of the marks below the first line painted over";
    }
    if (checked == 0)
        GTEST_SKIP() << "No Devanagari font whose marks reach below the line";
}

// A word far wider than the drawing area is drawn only as far as the area shows it: the
// pixels are those of the whole word drawn by Qt, at each alignment that starts it at the left
// and for a clip that ends inside the word or beyond a narrow rectangle.
TEST_F(DrawTextPaint, ALongWordDrawsWhatTheWholeWordDrawsInTheArea)
{
    QString word = u"Wide"_qs;
    for (int i = 0; i < 3000; ++i)
        word += (i % 3 == 0) ? u"fW"_qs : u"mi"_qs;
    word += u"\u0436"_qs; // a Cyrillic letter at the far end: measured from the tables of scripts
    const struct
    {
        const char* name;
        RECT rect;
        UINT format;
        QRect clip;
    } cases[] = {
        {"left, clip inside the word", {10, 5, 100000, 19}, DT_LEFT | DT_NOCLIP, QRect(0, 0, 120, 60)},
        {"left, whole image", {3, 20, 100000, 34}, DT_LEFT | DT_NOCLIP, QRect(0, 0, 200, 60)},
        {"wrapping, one line", {0, 0, 150, 60}, DT_LEFT | DT_WORDBREAK | DT_NOCLIP, QRect(0, 0, 200, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage drawn = draw(word, c.rect, c.format, c.clip);
        QImage expected = platform_test::blankImage(200, 60);
        {
            QPainter painter(&expected);
            DeviceContext dc(&painter, c.clip);
            dc.selectFont(testFont());
            painter.setClipRect(c.clip);
            painter.fillRect(QRect(c.rect.left, c.rect.top, 200, lineHeight), QColor::fromRgb(kBackground));
            painter.setFont(dc.textEngine().font());
            painter.setPen(Qt::black);
            painter.drawText(QPoint(c.rect.left, c.rect.top + dc.textEngine().ascent()), word);
        }
        int differing = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < c.clip.right(); ++x)
                differing += drawn.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0);
        EXPECT_GT(platform_test::inkBounds(drawn).width(), 50) << "the word is drawn";
    }
}

// Text that fits its rectangle is drawn into an image with room around the rectangle, to see
// where its glyphs reach.
class DrawTextOverhang : public ::testing::Test
{
protected:
    static constexpr int kRoom = 60;

    // The ink of text measured at wrapWidth in font and drawn into its measured rectangle at
    // (kRoom, kRoom); rect receives that rectangle.
    static QRect inkOf(const QFont& font, const QString& text, int wrapWidth, UINT format, RECT* rect)
    {
        DeviceContext measuring;
        measuring.selectFont(font);
        RECT r{kRoom, kRoom, kRoom + wrapWidth, kRoom};
        DrawTextW(&measuring, text.constData(), int(text.size()), &r, DT_CALCRECT | DT_WORDBREAK);
        QImage image = platform_test::blankImage(r.right + kRoom, r.bottom + kRoom);
        {
            QPainter painter(&image);
            DeviceContext dc(&painter, image.rect());
            dc.selectFont(font);
            dc.opaqueBackground = false;
            DrawMeasuredTextW(&dc, text.constData(), int(text.size()), &r, format | DT_WORDBREAK, wrapWidth);
        }
        *rect = r;
        return platform_test::inkBounds(image);
    }

    static QRect roomAround(const RECT& r, int lineHeight)
    {
        const int room = text::TextEngine::overhangRoom(lineHeight);
        return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)).adjusted(-room, -room, room, room);
    }
};

// A letter under a stack of combining marks fits its rectangle by its advance, but its marks
// rise (or hang) far beyond it: they are drawn up to the overhang room, and cut there rather
// than drawn over whatever lies above or below the rectangle.
TEST_F(DrawTextOverhang, AStackOfMarksStopsAtTheOverhangRoom)
{
    const QFont font = testFont();
    const int lineHeight = text::TextEngine::ForFont(font)->lineHeight();
    const QString stacks[] = {
        u"a"_qs + QString(40, QChar(0x0301)), // acute accents above
        u"a"_qs + QString(40, QChar(0x0323)), // dots below
        u"Hello "_qs + u"o"_qs + QString(20, QChar(0x0308)) + QString(20, QChar(0x0331)) + u" world"_qs,
    };
    for (const QString& text : stacks) {
        SCOPED_TRACE(text.left(2).toStdString());
        RECT r;
        const QRect ink = inkOf(font, text, 150, DT_LEFT, &r);
        ASSERT_FALSE(ink.isNull());
        EXPECT_TRUE(roomAround(r, lineHeight).contains(ink)) << "ink " << ink.top() << ".." << ink.bottom()
                                                              << ", rectangle " << r.top << ".." << r.bottom;
        // Marks are still drawn past the rectangle, as far as the room allows.
        EXPECT_TRUE(ink.top() < r.top || ink.bottom() >= r.bottom);
    }
}

// Real text of every script, drawn without clipping: what its glyphs draw past the rectangle
// stays within the overhang room, so that clipping there cuts nothing of it.
TEST_F(DrawTextOverhang, RealTextNeedsNoMoreThanTheOverhangRoom)
{
    int checked = 0;
    int farthest = 0; // how far any ink reached past its rectangle, recorded with the result
    for (const char* name : {"russian", "hebrew", "chinese", "japanese", "korean", "arabic", "persian", "hindi", "thai", "emoji"}) {
        const std::vector<QString> texts = reference::corpus(name);
        for (int pixels : {11, 17}) {
            QFont font = testFont();
            font.setPixelSize(pixels);
            const int lineHeight = text::TextEngine::ForFont(font)->lineHeight();
            for (std::size_t i = 0; i < texts.size(); i += std::max<std::size_t>(1, texts.size() / 300)) {
                if (texts[i].size() > 300)
                    continue;
                ++checked;
                RECT r;
                const QRect ink = inkOf(font, texts[i], 200, DT_LEFT | DT_NOCLIP, &r);
                if (ink.isNull())
                    continue;
                farthest = std::max({farthest, r.top - ink.top(), ink.bottom() + 1 - r.bottom, r.left - ink.left(), ink.right() + 1 - r.right});
                EXPECT_TRUE(roomAround(r, lineHeight).contains(ink))
                    << name << " at " << pixels << " px: " << texts[i].left(60).toStdString();
            }
        }
    }
    if (checked == 0)
        GTEST_SKIP() << "No text corpora in $CHAT_TEXT_CORPORA (scripts/text-corpora.sh makes them)";
    RecordProperty("farthestOverhang", farthest);
}

} // namespace
