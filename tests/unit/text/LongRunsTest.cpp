// A long run with no break is laid out in parts cut where no picture of the colour font spans
// the cut; laid out so, it must be exactly what Qt's layout of the whole run is: the same advance,
// the same glyphs at the same places, the same pixels, in several fonts and at device pixel
// ratios 1 and 2. Marks stacked on one character past the bound are left out, and nothing else:
// below the bound, and within the height a view can have, the run is Qt's.

#include "tests/support/TextTestSupport.h"

#include "text/EmojiFont.h"
#include "text/LongRuns.h"
#include "text/Shaper.h"
#include "text/TextEngine.h"
#include "text/GlyphClip.h"

#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <tuple>
#include <vector>

using text::LongRuns;
using text::Shaper;

namespace {

QFont fontOf(const char* family, int pixels)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    return font;
}

// Qt's layout of the whole text as one line, its emoji in the colour font, the baseline at y == 0.
std::unique_ptr<QTextLayout> wholeLayout(const QString& text, const QFont& font)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setFormats(text::EmojiFont::formats(text, font));
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(1e9);
    line.setPosition(QPointF(0, -line.ascent()));
    layout->endLayout();
    return layout;
}

// Every glyph of runs as (font, x in 1/64 pixel, y in 1/64 pixel, index), in order.
using PlacedGlyph = std::tuple<QString, int, long long, long long, quint32>;
std::vector<PlacedGlyph> placedGlyphs(const QList<QGlyphRun>& runs)
{
    std::vector<PlacedGlyph> glyphs;
    for (const QGlyphRun& run : runs) {
        const QString family = run.rawFont().familyName();
        const int size = int(std::lround(run.rawFont().pixelSize() * 64));
        const QList<QPointF> positions = run.positions();
        const QList<quint32> indexes = run.glyphIndexes();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            glyphs.emplace_back(family, size, std::llround(positions[i].x() * 64), std::llround(positions[i].y() * 64),
                                indexes[i]);
    }
    std::sort(glyphs.begin(), glyphs.end());
    return glyphs;
}

QImage blank(int width, int height, qreal ratio)
{
    QImage image = text_test::blankImage(int(width * ratio), int(height * ratio));
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage drawnRuns(const QList<QGlyphRun>& runs, QPointF origin, int width, int height, qreal ratio)
{
    QImage image = blank(width, height, ratio);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (const QGlyphRun& run : runs)
        painter.drawGlyphRun(origin, run);
    return image;
}

QImage drawnWhole(const QTextLayout& layout, QPointF origin, int width, int height, qreal ratio)
{
    QImage image = blank(width, height, ratio);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    layout.draw(&painter, origin);
    return image;
}

// Chains of emoji joined by U+200D, with sequences Unicode lists as one picture among them
// (families, couples, flags, skin tones), so that some places after a U+200D may not be cut.
struct Chain
{
    const char* what;
    QString text;
};

std::vector<Chain> chains()
{
    const QString listed[] = {
        u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_qs,  // family: man, woman, girl, boy
        u"\U0001F469\u200D\u2764\uFE0F\u200D\U0001F48B\u200D\U0001F468"_qs, // kiss: woman, man
        u"\U0001F3F3\uFE0F\u200D\U0001F308"_qs,                             // rainbow flag
        u"\U0001F44D\U0001F3FD"_qs,                                         // thumbs up, a skin tone
        u"\U0001F9D1\U0001F3FF\u200D\U0001F91D\u200D\U0001F9D1\U0001F3FB"_qs, // people holding hands, tones
        u"\U0001F469\u200D\U0001F467"_qs,                                   // family: woman, girl
        u"\U0001F600"_qs,
        u"\U0001F431"_qs,
    };
    std::vector<Chain> result;
    result.push_back({"one face joined to itself", u"\U0001F600\u200D"_qs.repeated(150)});
    std::mt19937 random(23);
    QString mixed;
    while (mixed.size() < 400) {
        mixed += listed[random() % std::size(listed)];
        mixed += u'\u200D';
    }
    mixed += u"\U0001F600"_qs;
    result.push_back({"listed sequences joined", mixed});
    // A family whose parts are families of their own: man, woman, girl joined to woman, girl.
    result.push_back({"families in families",
                      u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F469\u200D\U0001F467\u200D"_qs.repeated(25)});
    return result;
}

struct Setting
{
    const char* family;
    int pixels;
    qreal ratio;
    qsizetype part;
};

constexpr Setting kSettings[] = {
    {"DejaVu Sans", 11, 1, 16}, {"DejaVu Sans", 11, 2, 40},  {"DejaVu Sans", 16, 1, 30},
    {"DejaVu Serif", 13, 2, 16}, {"Nimbus Sans", 20, 1, 64}, {"DejaVu Sans", 16, 2, 100},
};

TEST(LongRunsTest, PartsAreTheWholeLayout)
{
    if (text::EmojiFont::family().isEmpty())
        GTEST_SKIP() << "no colour emoji font";
    for (const Chain& chain : chains()) {
        for (const Setting& setting : kSettings) {
            SCOPED_TRACE(std::string(chain.what) + ", " + setting.family + " " + std::to_string(setting.pixels)
                         + " px, ratio " + std::to_string(int(setting.ratio)) + ", parts of "
                         + std::to_string(setting.part));
            const QFont font = fontOf(setting.family, setting.pixels);
            const std::unique_ptr<LongRuns::Parts> parts = LongRuns::layOut(chain.text, font, 0, setting.part);
            // Cut many times, and never inside a listed sequence that Qt draws as one picture.
            ASSERT_TRUE(parts);
            ASSERT_GE(parts->parts.size(), 3u);
            const std::unique_ptr<QTextLayout> whole = wholeLayout(chain.text, font);
            EXPECT_EQ(parts->advance, whole->lineAt(0).horizontalAdvance());
            EXPECT_EQ(placedGlyphs(parts->runs), placedGlyphs(whole->glyphRuns()));
            const int width = int(std::ceil(parts->advance)) + 8;
            const QPointF origin(4, 2 * setting.pixels);
            const QImage expected = drawnWhole(*whole, origin, width, 3 * setting.pixels, setting.ratio);
            EXPECT_TRUE(drawnRuns(parts->runs, origin, width, 3 * setting.pixels, setting.ratio) == expected);
            EXPECT_EQ(parts->cursorToX(0), 0);
            EXPECT_EQ(parts->cursorToX(int(chain.text.size())), whole->lineAt(0).cursorToX(int(chain.text.size())));
        }
    }
}

TEST(LongRunsTest, SequencesDrawnAsOnePictureAreNotCut)
{
    if (text::EmojiFont::family().isEmpty())
        GTEST_SKIP() << "no colour emoji font";
    // Families joined by U+200D to a face: every cut falls right after the U+200D that joins
    // a family to the face or the face to the next family, none inside a family.
    const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_qs;
    const QString unit = family + u"\u200D\U0001F600\u200D"_qs;
    const QString text = unit.repeated(40);
    const QFont font = fontOf("DejaVu Sans", 11);
    const std::vector<int> cuts = LongRuns::cutsOf(text, font, 0, 8);
    ASSERT_GE(cuts.size(), 10u);
    for (std::size_t i = 1; i + 1 < cuts.size(); ++i) {
        const int within = cuts[i] % int(unit.size());
        EXPECT_TRUE(within == 0 || within == int(family.size()) + 1) << "a cut at " << cuts[i];
    }
}

TEST(LongRunsTest, ShortRunsAndRunsWithoutJoinersAreLaidOutWhole)
{
    const QFont font = fontOf("DejaVu Sans", 11);
    EXPECT_FALSE(LongRuns::layOut(u"\U0001F600\u200D"_qs.repeated(100), font));
    EXPECT_FALSE(LongRuns::layOut(QString(3000, u'm'), font));
    EXPECT_FALSE(LongRuns::layOut(u"a"_qs + QString(3000, QChar(0x0301)), font));
    // Letters joined by U+200D take the forms of letters joined: such a run is not cut.
    EXPECT_FALSE(LongRuns::layOut(u"\u0628\u200D"_qs.repeated(1000), font, 0, 16));
    EXPECT_FALSE(LongRuns::layOut(u"\u0915\u094D\u200D"_qs.repeated(600), font, 0, 16));
}

class LongRunsShaperTest : public ::testing::Test
{
protected:
    QFont font = text_test::testFont();
    Shaper shaper{font};
};

TEST_F(LongRunsShaperTest, ALongChainIsMeasuredAndDrawnAsQtLaysItOutWhole)
{
    if (text::EmojiFont::family().isEmpty())
        GTEST_SKIP() << "no colour emoji font";
    // Longer than what is laid out whole, of pictures that differ, and ending in a U+200D
    // that joins nothing.
    QString chain;
    for (char32_t c = 0x1F600; chain.size() < 2 * LongRuns::kLongestWhole; ++c) {
        chain += QString::fromUcs4(&c, 1);
        chain += u'\u200D';
    }
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const Shaper::Shaped shaped = shaper.shaped(chain, QChar::Script_Common, Shaper::Setting{false, ratio, nullptr});
        ASSERT_TRUE(shaped.glyphs);
        ASSERT_TRUE(shaped.glyphs->parts);
        EXPECT_GT(shaped.glyphs->parts->parts.size(), 2u);
        const std::unique_ptr<QTextLayout> whole = wholeLayout(chain, font);
        EXPECT_EQ(shaped.piece.advance, std::lround(whole->lineAt(0).horizontalAdvance() * 64));
        EXPECT_EQ(placedGlyphs(shaped.glyphs->runs), placedGlyphs(whole->glyphRuns()));
        const int width = int(std::ceil(whole->lineAt(0).horizontalAdvance())) + 8;
        const QPointF origin(4, 20);
        EXPECT_TRUE(drawnRuns(shaped.glyphs->runs, origin, width, 30, ratio)
                    == drawnWhole(*whole, origin, width, 30, ratio));
        EXPECT_EQ(shaped.glyphs->cursorToX(shaped.glyphs->positionOf.back()),
                  whole->lineAt(0).cursorToX(int(chain.size())));
    }
}

TEST(LongRunsEngineTest, ALongChainCutToTheViewDrawsThereWhatQtDrawsOfTheWhole)
{
    if (text::EmojiFont::family().isEmpty())
        GTEST_SKIP() << "no colour emoji font";
    const std::shared_ptr<const text::TextEngine> engine = text::TextEngine::ForFont(text_test::testFont());
    QString chain;
    for (char32_t c = 0x1F600; chain.size() < 3 * LongRuns::kLongestWhole / 2; c = c == 0x1F64F ? 0x1F600 : c + 1) {
        chain += QString::fromUcs4(&c, 1);
        chain += u'\u200D';
    }
    ASSERT_FALSE(engine->drawsFromTables(chain));
    const text::TextLine line{0, chain.size(), engine->measure(chain, INT_MAX).width};
    const std::unique_ptr<QTextLayout> whole = wholeLayout(chain, engine->shapedFont());
    constexpr int kWidth = 400;
    // Seen from its left end, from its right end (as the second participant's bubble shows it),
    // and from the middle.
    const int advance = int(std::ceil(whole->lineAt(0).horizontalAdvance()));
    for (const int x : {8, kWidth - 8 - advance, -advance / 2}) {
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE("line at x " + std::to_string(x) + ", ratio " + std::to_string(int(ratio)));
            const QPoint origin(x, 20);
            QImage expected = blank(kWidth, 30, ratio);
            {
                QPainter painter(&expected);
                painter.setPen(Qt::black);
                whole->draw(&painter, origin);
            }
            QImage drawn = blank(kWidth, 30, ratio);
            {
                QPainter painter(&drawn);
                painter.setPen(Qt::black);
                engine->drawLine(painter, origin, chain, line, false, false, -20, kWidth + 20);
            }
            EXPECT_TRUE(drawn == expected);
        }
    }
}

TEST(LongRunsGlyphClipTest, GlyphsBetweenTwoXAreThoseTheRunHasThere)
{
    if (text::EmojiFont::family().isEmpty())
        GTEST_SKIP() << "no colour emoji font";
    const QString chain = u"\U0001F600\u200D\U0001F431\u200D"_qs.repeated(400);
    const std::unique_ptr<LongRuns::Parts> parts = LongRuns::layOut(chain, text_test::testFont());
    ASSERT_TRUE(parts);
    for (const QGlyphRun& run : parts->runs) {
        const QList<QPointF> positions = run.positions();
        for (const auto& [from, to] : {std::pair{-50.0, 10.0}, {100.0, 400.0}, {5000.0, 5000.5}, {1e6, 2e6}}) {
            QList<quint32> expected;
            for (qsizetype i = 0; i < positions.size(); ++i) {
                if (positions[i].x() >= from && positions[i].x() <= to)
                    expected.push_back(run.glyphIndexes()[i]);
            }
            EXPECT_EQ(text::GlyphClip::betweenInOrder(run, from, to).glyphIndexes(), expected) << from << " " << to;
        }
    }
}

struct Stack
{
    const char* what;
    char16_t base;
    char16_t mark;
};

constexpr Stack kStacks[] = {
    {"acute accents, stacked up", u'a', 0x0301},
    {"grave accents below, stacked down", u'x', 0x0316},
    {"Thai tone marks", 0x0E01, 0x0E49},
    {"Cyrillic titlos", 0x0431, 0x0483},
};

TEST_F(LongRunsShaperTest, MarksUpToTheBoundAreQtsAndThoseBeyondAreOutOfAnyView)
{
    // Tall enough to show over 2,000 pixels of the stack above and below its line.
    constexpr int kWidth = 60;
    constexpr int kHeight = 4400;
    const QPointF origin(20, kHeight / 2);
    for (const Stack& stack : kStacks) {
        for (const qsizetype marks : {qsizetype(300), LongRuns::kMostStacked, 3 * LongRuns::kMostStacked / 2}) {
            SCOPED_TRACE(std::string(stack.what) + ", " + std::to_string(marks) + " marks");
            const QString text = QString(QChar(stack.base)) + QString(marks, QChar(stack.mark));
            const Shaper::Shaped shaped = shaper.shaped(text, QChar::Script_Common, Shaper::Setting{});
            ASSERT_TRUE(shaped.glyphs);
            const std::unique_ptr<QTextLayout> whole = wholeLayout(text, font);
            EXPECT_EQ(shaped.piece.advance, std::lround(whole->lineAt(0).horizontalAdvance() * 64));
            // Every unit has a position, those past the bound that of the end of what is shaped.
            ASSERT_EQ(shaped.glyphs->positionOf.size(), std::size_t(text.size()) + 1);
            EXPECT_EQ(shaped.glyphs->positionOf.back(), int(std::min(marks, LongRuns::kMostStacked)) + 1);
            const QImage expected = drawnWhole(*whole, origin, kWidth, kHeight, 1);
            const QImage drawn = drawnRuns(shaped.glyphs->runs, origin - QPointF(shaped.glyphs->left, 0), kWidth,
                                           kHeight, 1);
            EXPECT_TRUE(drawn == expected);
            if (marks <= LongRuns::kMostStacked) {
                const std::vector<PlacedGlyph> all = placedGlyphs(whole->glyphRuns());
                EXPECT_EQ(placedGlyphs(shaped.glyphs->runs), all);
            }
        }
    }
}

TEST(LongRunsStackBoundTest, LeavesOutOnlyMarksPastTheBoundOnOneCharacter)
{
    LongRuns::StackBound bound;
    qsizetype leftOut = 0;
    const QString text = u"a"_qs + QString(LongRuns::kMostStacked + 5, QChar(0x0301)) + u"b\u0301e\u0903"_qs
                         + QString(LongRuns::kMostStacked + 2, QChar(0x0903))
                         + QString(LongRuns::kMostStacked + 2, QChar(0x20DD));
    std::vector<qsizetype> where;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (bound.leavesOut(text[i].unicode())) {
            ++leftOut;
            where.push_back(i);
        }
    }
    // The five acute accents past the bound; not the one on b, nor spacing or enclosing marks,
    // which fonts give room.
    EXPECT_EQ(leftOut, 5);
    ASSERT_FALSE(where.empty());
    EXPECT_EQ(where.front(), 1 + LongRuns::kMostStacked);
    EXPECT_EQ(where.back(), LongRuns::kMostStacked + 5);
}

} // namespace
