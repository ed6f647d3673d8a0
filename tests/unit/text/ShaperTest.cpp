// One shaping serves a piece's measure and its drawing, kept by what decides the shape: the
// font, the piece, the script before it, the direction and the device pixel ratio. Changing any
// of them shapes the piece again; asking again for the same shapes nothing.

#include "tests/support/TextTestSupport.h"

#include "text/Shaper.h"

#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

using text::Shaper;

namespace {

struct KeyCase
{
    const char* what;
    QString piece;
    QChar::Script context;
    bool rightToLeft;
    qreal ratio;
    int font; // 0: the shaper's own, 1: another size, 2: another family
};

class ShaperTest : public ::testing::Test
{
protected:
    QFont own = text_test::testFont();
    QFont larger = [] {
        QFont f = text_test::testFont();
        f.setPixelSize(15);
        return f;
    }();
    QFont serif = [] {
        QFont f("DejaVu Serif");
        f.setPixelSize(11);
        return f;
    }();
    Shaper shaper{own};

    Shaper::Setting settingOf(const KeyCase& c) const
    {
        const QFont* fonts[] = {nullptr, &larger, &serif};
        return Shaper::Setting{c.rightToLeft, c.ratio, fonts[c.font]};
    }
};

TEST_F(ShaperTest, ChangingAnyPartOfTheKeyShapesAgain)
{
    // The first case, then each with one part of it changed.
    const KeyCase base{"base", u"(12)"_qs, QChar::Script_Latin, false, 1.0, 0};
    const KeyCase changed[] = {
        {"font size", base.piece, base.context, base.rightToLeft, base.ratio, 1},
        {"font family", base.piece, base.context, base.rightToLeft, base.ratio, 2},
        {"context script", base.piece, QChar::Script_Han, base.rightToLeft, base.ratio, 0},
        {"no context", base.piece, QChar::Script_Common, base.rightToLeft, base.ratio, 0},
        {"direction", base.piece, base.context, true, base.ratio, 0},
        {"device pixel ratio", base.piece, base.context, base.rightToLeft, 2.0, 0},
        {"piece", u"(13)"_qs, base.context, base.rightToLeft, base.ratio, 0},
    };
    const Shaper::Shaped first = shaper.shaped(base.piece, base.context, settingOf(base));
    ASSERT_TRUE(first.glyphs);
    std::size_t shapings = shaper.shapings();
    std::size_t size = shaper.size();
    // Asked again, and measured in the same setting: nothing new.
    const Shaper::Shaped again = shaper.shaped(base.piece, base.context, settingOf(base));
    EXPECT_EQ(again.glyphs, first.glyphs);
    EXPECT_EQ(&shaper.piece(base.piece, base.context), &first.piece);
    EXPECT_EQ(shaper.shapings(), shapings);
    EXPECT_EQ(shaper.size(), size);
    for (const KeyCase& c : changed) {
        const Shaper::Shaped shaped = shaper.shaped(c.piece, c.context, settingOf(c));
        EXPECT_GT(shaper.shapings(), shapings) << c.what;
        EXPECT_EQ(shaper.size(), size + 1) << c.what;
        EXPECT_NE(shaped.glyphs, first.glyphs) << c.what;
        shapings = shaper.shapings();
        size = shaper.size();
        // And kept under its own key.
        EXPECT_EQ(shaper.shaped(c.piece, c.context, settingOf(c)).glyphs, shaped.glyphs) << c.what;
        EXPECT_EQ(shaper.shapings(), shapings) << c.what;
    }
}

// A piece that starts with a character of a script of its own is shaped the same after any
// script: the context is not part of its key.
TEST_F(ShaperTest, APieceWithAScriptOfItsOwnIgnoresTheContext)
{
    const Shaper::Shaped latin = shaper.shaped(u"word"_qs, QChar::Script_Common, {});
    const std::size_t shapings = shaper.shapings();
    EXPECT_EQ(shaper.shaped(u"word"_qs, QChar::Script_Han, {}).glyphs, latin.glyphs);
    EXPECT_EQ(shaper.shaped(u"word"_qs, QChar::Script_Arabic, {}).glyphs, latin.glyphs);
    EXPECT_EQ(shaper.shapings(), shapings);
}

// Emoji are set in the colour emoji font whatever comes before them: a piece of emoji, or of
// emoji and then a letter, ignores the context too; one whose digits come first does not.
TEST_F(ShaperTest, EmojiIgnoreTheContext)
{
    for (const QString& piece : {u"\U0001F600\u2764\uFE0F"_qs, u"\U0001F44D\U0001F3FDok"_qs}) {
        const Shaper::Shaped alone = shaper.shaped(piece, QChar::Script_Common, {});
        const std::size_t shapings = shaper.shapings();
        EXPECT_EQ(shaper.shaped(piece, QChar::Script_Han, {}).glyphs, alone.glyphs);
        EXPECT_EQ(&shaper.piece(piece, QChar::Script_Cyrillic), &alone.piece);
        EXPECT_EQ(shaper.shapings(), shapings) << piece.toStdString();
    }
    const QString digitsFirst = u"12\U0001F600"_qs;
    const Shaper::Shaped alone = shaper.shaped(digitsFirst, QChar::Script_Common, {});
    EXPECT_NE(shaper.shaped(digitsFirst, QChar::Script_Han, {}).glyphs, alone.glyphs);
}

// A long run with no break keeps its glyphs, so that it is shaped once whatever the paints; the
// pieces that got glyphs first give them up once the units kept together would pass the bound.
TEST_F(ShaperTest, LongPiecesKeepTheirGlyphsWithinTheBound)
{
    const QString chain = u"\U0001F600\u200D"_qs.repeated(5000);
    const Shaper::Shaped first = shaper.shaped(chain, QChar::Script_Common, {});
    const std::size_t shapings = shaper.shapings();
    EXPECT_EQ(shaper.shaped(chain, QChar::Script_Common, {}).glyphs, first.glyphs);
    EXPECT_EQ(shaper.shapings(), shapings);
    // Long pieces that hold more together than the bound: the chain gives its glyphs up.
    const qsizetype length = qsizetype(Shaper::kMostUnitsWithGlyphs / 2);
    shaper.shaped(QString(length, u'a'), QChar::Script_Common, {});
    shaper.shaped(QString(length, u'b'), QChar::Script_Common, {});
    const std::size_t before = shaper.shapings();
    EXPECT_NE(shaper.shaped(chain, QChar::Script_Common, {}).glyphs, first.glyphs);
    EXPECT_EQ(shaper.shapings(), before + 1);
}

// The glyphs are those of the measure: the piece's glyph runs span exactly its advance, in the
// font it was asked for, and a piece after a context script holds no glyph of the character
// that gives it the script.
TEST_F(ShaperTest, TheGlyphsSpanTheMeasuredAdvance)
{
    for (const QFont* font : {static_cast<const QFont*>(nullptr), static_cast<const QFont*>(&larger), static_cast<const QFont*>(&serif)}) {
        const Shaper::Setting setting{false, 1.0, font};
        for (const QString& piece : {u"Hello"_qs, u"Привет"_qs, u"12:30"_qs}) {
            for (QChar::Script context : {QChar::Script_Common, QChar::Script_Cyrillic}) {
                const Shaper::Shaped shaped = shaper.shaped(piece, context, setting);
                int glyphs = 0;
                for (const QGlyphRun& run : shaped.glyphs->runs)
                    glyphs += int(run.glyphIndexes().size());
                EXPECT_EQ(glyphs, piece.size()) << piece.toStdString();
                const QTextLine line = shaped.glyphs->layout->lineAt(0);
                const qreal span = line.cursorToX(shaped.glyphs->from + int(piece.size())) - shaped.glyphs->left;
                EXPECT_DOUBLE_EQ(span, qreal(shaped.piece.advance) / 64) << piece.toStdString();
                if (context == QChar::Script_Common)
                    EXPECT_DOUBLE_EQ(span, QFontMetricsF(font ? *font : own).horizontalAdvance(piece))
                        << piece.toStdString();
            }
        }
    }
}

} // namespace
