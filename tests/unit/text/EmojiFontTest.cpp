// Emoji presentation sequences set in the colour emoji font: each one colour glyph, whatever text
// font also has its first character; text presentation left to the text font.

#include "text/EmojiFont.h"
#include "text/EmojiSequence.h"

#include "tests/support/TextTestSupport.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

using text::EmojiFont;

namespace {

struct Laid
{
    QImage image;
    int emojiGlyphs = 0; // glyphs taken from the emoji font
    int glyphs = 0;      // from any font
    int colourPixels = 0;
};

// text laid out on one line in the test font, with the emoji font's stretches, and drawn.
Laid layOut(const QString& text, bool withFormats = true)
{
    const QFont font = text_test::testFont();
    QTextLayout layout(text, font);
    if (withFormats)
        layout.setFormats(EmojiFont::formats(text, font));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    Laid laid;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        laid.glyphs += int(run.glyphIndexes().size());
        if (run.rawFont().familyName() == EmojiFont::family())
            laid.emojiGlyphs += int(run.glyphIndexes().size());
    }
    laid.image = QImage(int(line.naturalTextWidth()) + 8, int(line.height()) + 8, QImage::Format_ARGB32_Premultiplied);
    laid.image.fill(Qt::white);
    QPainter painter(&laid.image);
    layout.draw(&painter, QPointF(4, 4));
    painter.end();
    for (int y = 0; y < laid.image.height(); ++y) {
        for (int x = 0; x < laid.image.width(); ++x) {
            const QColor c = laid.image.pixelColor(x, y);
            laid.colourPixels += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 48;
        }
    }
    return laid;
}

} // namespace

TEST(EmojiFont, TheColourFontIsFound)
{
    ASSERT_FALSE(EmojiFont::family().isEmpty()) << "the tests' fonts include a colour emoji font";
    const QFont beside = EmojiFont::beside(text_test::testFont());
    EXPECT_EQ(beside.pixelSize(), text_test::testFont().pixelSize());
    EXPECT_TRUE(beside.styleStrategy() & QFont::NoFontMerging);
}

// Each sequence alone: one glyph of the emoji font, in colour. How Qt alone sets the same
// characters is checked too, to show what each case is about.
TEST(EmojiFont, EachSequenceIsOneColourGlyph)
{
    enum class ByQtAlone { BlackAndWhite, Apart, Right };
    const struct
    {
        const char* name;
        const char16_t* text;
        ByQtAlone byQtAlone;
    } cases[] = {
        {"grinning face", u"\U0001F600", ByQtAlone::BlackAndWhite},
        {"hot beverage", u"\u2615", ByQtAlone::BlackAndWhite},
        {"high voltage", u"\u26A1", ByQtAlone::BlackAndWhite},
        {"red heart", u"\u2764\uFE0F", ByQtAlone::BlackAndWhite},
        {"rainbow flag", u"\U0001F3F3\uFE0F\u200D\U0001F308", ByQtAlone::Apart},
        {"keycap one", u"1\uFE0F\u20E3", ByQtAlone::Apart},
        {"woman technologist", u"\U0001F469\u200D\U0001F4BB", ByQtAlone::Right},
        {"thumbs up, medium skin tone", u"\U0001F44D\U0001F3FD", ByQtAlone::Right},
        {"flag of France", u"\U0001F1EB\U0001F1F7", ByQtAlone::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf16(c.text);
        const Laid laid = layOut(text);
        EXPECT_EQ(laid.glyphs, 1);
        EXPECT_EQ(laid.emojiGlyphs, 1);
        EXPECT_GT(laid.colourPixels, 5);
        const Laid plain = layOut(text, false);
        switch (c.byQtAlone) {
        case ByQtAlone::BlackAndWhite: EXPECT_EQ(plain.colourPixels, 0); break;
        case ByQtAlone::Apart: EXPECT_GT(plain.glyphs, 1); break;
        case ByQtAlone::Right: EXPECT_EQ(plain.glyphs, 1); break;
        }
    }
}

TEST(EmojiFont, StretchesAreTheSequences)
{
    const QString text = QString::fromUtf16(u"ok \u2764\uFE0F and \U0001F3F3\uFE0F\u200D\U0001F308, 1\uFE0F\u20E3 \u2615\uFE0E 12 \u2764");
    const QList<QTextLayout::FormatRange> ranges = EmojiFont::formats(text, text_test::testFont());
    ASSERT_EQ(ranges.size(), 3);
    EXPECT_EQ(text.mid(ranges[0].start, ranges[0].length), QString::fromUtf16(u"\u2764\uFE0F"));
    EXPECT_EQ(text.mid(ranges[1].start, ranges[1].length), QString::fromUtf16(u"\U0001F3F3\uFE0F\u200D\U0001F308"));
    EXPECT_EQ(text.mid(ranges[2].start, ranges[2].length), QString::fromUtf16(u"1\uFE0F\u20E3"));
    for (const auto& range : ranges)
        EXPECT_EQ(range.format.font().families().value(0), EmojiFont::family());
    EXPECT_TRUE(EmojiFont::formats(u"plain text, 123 #1 *", text_test::testFont()).isEmpty());
    EXPECT_FALSE(EmojiFont::inText(u"\u2615\uFE0E and \u2764"));
    EXPECT_TRUE(EmojiFont::inText(u"x\u2615"));
}

// Text presentation stays with the text font: no colour.
TEST(EmojiFont, TextPresentationStaysText)
{
    for (const char16_t* text : {u"\u2615\uFE0E", u"\u2764", u"\u263A", u"\u00A9 2024"}) {
        const Laid laid = layOut(QString::fromUtf16(text));
        EXPECT_EQ(laid.emojiGlyphs, 0);
        EXPECT_EQ(laid.colourPixels, 0);
    }
}
