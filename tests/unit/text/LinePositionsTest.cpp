// The positions of character boundaries in a drawn line, against Qt's own layout of that line
// in the font and direction it is drawn in: the x of every boundary (QTextLine::cursorToX) and
// the boundary at the middle of every glyph (QTextLine::xToCursor), over lines of real text of
// every script, left to right, right to left and mixed, and lines with characters that show
// nothing.

#include "tests/support/ReferenceTextLayout.h"
#include "tests/support/TextTestSupport.h"

#include "text/LinePositions.h"
#include "text/TextEngine.h"

#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

using text::LinePositions;
using text::TextEngine;
using text::TextLine;

namespace {

// Qt's layout of one line of text as DrawTextW draws it: its shown characters, in the font the
// engine draws the text in, set in the direction of the text's first strong character.
struct QtLine
{
    QtLine(const TextEngine& engine, QStringView text, const TextLine& line)
        : shown(reference::drawnText(text.sliced(line.start, line.length))),
          layout(shown)
    {
        // Where Qt orders the line otherwise in its paragraph, the line as Qt lays out its
        // paragraph, cut where the engine cut it.
        if (reference::orderedByParagraph(text, line, text.isRightToLeft())) {
            const reference::ParagraphLine laid = reference::layOutParagraphLine(
                layout, text_test::drawnFont(engine, text), text, line, text.isRightToLeft());
            index = laid.index;
            first = laid.first;
        } else {
            reference::layOutLine(layout, text_test::drawnFont(engine, text), text.isRightToLeft());
        }
        // Where each shown unit stands in the text.
        for (qsizetype i = line.start; i < line.start + line.length; ++i) {
            if (!reference::invisible(text[i]))
                positionOf.push_back(i);
        }
        positionOf.push_back(line.start + line.length);
        // A hidden unit at the line's start moves the first boundary to the first shown one's
        // first place: the first position with no shown unit before it is the line's start.
        firstPosition.assign(positionOf.size(), 0);
        qsizetype shownSoFar = 0;
        firstPosition[0] = line.start;
        for (qsizetype i = line.start; i < line.start + line.length; ++i) {
            if (!reference::invisible(text[i]))
                firstPosition[std::size_t(++shownSoFar)] = i + 1;
        }
    }

    QTextLine line() const { return layout.lineAt(index); }
    // The x of the boundary with k of the line's shown units before it, and the count of them
    // before the boundary nearest to x.
    qreal cursorToX(int k) const
    {
        // The line's end is after its last character, whatever follows it in the paragraph.
        if (k > 0 && k == shown.size()) {
            int last = first + k - 1;
            return line().cursorToX(&last, QTextLine::Trailing);
        }
        return line().cursorToX(first + k);
    }
    int xToCursor(qreal x) const
    {
        return std::clamp(line().xToCursor(x, QTextLine::CursorBetweenCharacters) - first, 0, int(shown.size()));
    }
    bool isValidCursorPosition(int k) const { return layout.isValidCursorPosition(first + k); }

    QString shown;
    QTextLayout layout;
    int index = 0; // the line's line of the layout
    int first = 0; // where its first shown unit stands in the layout's text
    std::vector<qsizetype> positionOf;    // by shown index: the text position of that unit
    std::vector<qsizetype> firstPosition; // by shown index k: the first position with k shown before it
};

struct Counts
{
    int lines = 0;
    int unshaped = 0;
    int rightToLeft = 0;
    int mixed = 0;
    int mismatches = 0;
    // By the way the line is drawn (LineRenderer::Route): its positions come from that.
    std::array<int, 5> byRoute{};
};

void checkLine(const TextEngine& engine, const QString& text, const TextLine& line, Counts& counts)
{
    const LinePositions positions(engine, text, line);
    const QtLine qt(engine, text, line);
        ++counts.lines;
    counts.unshaped += &text_test::drawnFont(engine, text) == &engine.font();
    counts.rightToLeft += text.isRightToLeft();
    ++counts.byRoute[std::size_t(
        text::LineRenderer::routeOf(text, line, engine.drawsFromTables(text), text.isRightToLeft()))];
    bool leftward = false, rightward = false;
    qreal previous = qt.cursorToX(0);
    for (int k = 0; k <= qt.shown.size(); ++k) {
        if (!qt.isValidCursorPosition(k))
            continue;
        const qreal expected = qt.cursorToX(k);
        leftward |= k > 0 && expected < previous;
        rightward |= k > 0 && expected > previous;
        previous = expected;
        // Every position that has k shown units before it stands there, hidden ones included.
        const qsizetype last = k < qt.shown.size() ? qt.positionOf[std::size_t(k)] : line.start + line.length;
        for (qsizetype at = qt.firstPosition[std::size_t(k)]; at <= last; ++at) {
            if (std::abs(positions.x(at) - expected) > 1.0 / 128) {
                if (++counts.mismatches <= 10)
                    ADD_FAILURE() << "x of boundary " << at << " in \"" << qPrintable(qt.shown) << "\": "
                                  << positions.x(at) << ", Qt " << expected;
            }
        }
    }
    counts.mixed += leftward && rightward;
    // The middle of each glyph: between two neighbouring valid boundaries that stand apart.
    int k0 = 0;
    for (int k = 1; k <= qt.shown.size(); ++k) {
        if (!qt.isValidCursorPosition(k))
            continue;
        const qreal a = qt.cursorToX(k0);
        const qreal b = qt.cursorToX(k);
        const int before = k0;
        k0 = k;
        if (a == b)
            continue;
        const qreal middle = (a + b) / 2;
        const int cursor = qt.xToCursor(middle);
        const qsizetype expected = qt.firstPosition[std::size_t(cursor)];
        const qsizetype got = positions.boundaryAt(middle);
        // Over a cluster drawn as several glyphs (an emoji sequence its font has no glyph for),
        // Qt can name a boundary that is not on the cluster at all (the line's end, or one
        // further on); either edge of the cluster is then the boundary nearest to its middle.
        const qreal named = qt.cursorToX(cursor);
        if ((named < std::min(a, b) || named > std::max(a, b)) &&
            (got == qt.firstPosition[std::size_t(before)] || got == qt.firstPosition[std::size_t(k)]))
            continue;
        if (got != expected && ++counts.mismatches <= 10)
            ADD_FAILURE() << "boundary at x " << middle << " in \"" << qPrintable(qt.shown) << "\": " << got << ", Qt "
                          << expected;
    }
}

Counts checkTexts(const TextEngine& engine, const std::vector<QString>& texts, std::initializer_list<int> widths)
{
    Counts counts;
    for (const QString& text : texts) {
        for (int width : widths) {
            std::vector<TextLine> lines;
            engine.breakLines(text, width, lines);
            for (const TextLine& line : lines)
                checkLine(engine, text, line, counts);
        }
    }
    return counts;
}

class LinePositionsTest : public ::testing::Test
{
protected:
    std::shared_ptr<const TextEngine> shared = TextEngine::ForFont(text_test::testFont());
    const TextEngine& engine = *shared;
};

TEST_F(LinePositionsTest, LinesWithCharactersThatShowNothing)
{
    const std::vector<QString> texts = {
        u"Plain words, 42 of them: fine."_qs,
        u"\tTab at the start and\tin the middle\t"_qs,
        u"a\u0080b\u009Fc\uFFFCd and \u0001\u0002 more"_qs,
        u"\u0436\u0438\u0437\u043D\u044C 2024 \u03B1\u03B2\u03B3"_qs,
        u"\u4E00\u4E8C\u4E09\u3002\u3042\u3044 12 \uAC00\uAC01"_qs,
        u"Georgia \u05D0\u05D1\u05D2 268"_qs,
        u"\u05D0\u05D1\u05D2 Georgia 268 \u05D3\u05D4"_qs,
        u"\u0645\u062F\u064A\u0646\u0629 Tbilisi \u0627\u0644\u0639\u0631\u0628\u064A\u0629"_qs,
        u"ok \U0001F600 emoji \U0001F468\u200D\U0001F469\u200D\U0001F467 and \U0001F1EC\U0001F1EA"_qs,
        u"\u0915\u094D\u0937\u093F \u0928\u092E\u0938\u094D\u0924\u0947 \u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"_qs,
    };
    const Counts counts = checkTexts(engine, texts, {1000, 60});
    EXPECT_EQ(counts.mismatches, 0);
    EXPECT_GT(counts.unshaped, 0);
    EXPECT_GT(counts.rightToLeft, 0);
    EXPECT_GT(counts.mixed, 0);
}

// Lines drawn word by word take each word's boundaries from the layout its glyphs come from,
// where the word stands in the line: left to right, right to left in reverse order (numbers
// within it left to right), with words that take their fonts from the script before them,
// and characters that show nothing inside and between words.
TEST_F(LinePositionsTest, LinesDrawnWordByWord)
{
    const std::vector<QString> texts = {
        u"שלום 12 34 עולם (א) 5.5% ב"_qs,
        u"مرحبا ١٢٣ بالعربية، 42 ا"_qs,
        u"אב	ג ד ?! ה"_qs,
        u"سلام ک‌ه است"_qs,
        u"1️⃣ 👍🏽 ok 12😀 中文。 (x)	😀"_qs,
        u"नमस्ते — สวัสดี … 123"_qs,
    };
    const Counts counts = checkTexts(engine, texts, {1000, 70});
    EXPECT_EQ(counts.mismatches, 0);
    EXPECT_GT(counts.byRoute[std::size_t(text::LineRenderer::Route::Pieces)], 2);
    EXPECT_GT(counts.byRoute[std::size_t(text::LineRenderer::Route::ReversedPieces)], 4);
}

class LinePositionsCorpus : public LinePositionsTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(LinePositionsCorpus, EveryBoundaryAsQtLaysTheLineOut)
{
    std::vector<QString> texts = reference::corpus(GetParam());
    if (texts.empty())
        GTEST_SKIP() << "No corpus " << GetParam() << " in $CHAT_TEXT_CORPORA (scripts/text-corpora.sh makes them)";
    // Every 20th text, up to 60 of them, none longer than 600 units.
    std::vector<QString> some;
    for (std::size_t i = 0; i < texts.size() && some.size() < 60; i += 20)
        some.push_back(texts[i].left(600));
    const Counts counts = checkTexts(engine, some, {157, 307});
    EXPECT_EQ(counts.mismatches, 0);
    EXPECT_GT(counts.lines, 0);
    std::printf("[          ] %s: %d lines, %d unshaped, %d right to left, %d mixed; drawn: %d from the tables, %d "
                "word by word, %d word by word reversed, %d whole\n",
                GetParam(), counts.lines, counts.unshaped, counts.rightToLeft, counts.mixed, counts.byRoute[0],
                counts.byRoute[1], counts.byRoute[2], counts.byRoute[3] + counts.byRoute[4]);
}

INSTANTIATE_TEST_SUITE_P(Scripts, LinePositionsCorpus,
                         ::testing::Values("russian", "chinese", "japanese", "korean", "hebrew", "arabic", "persian",
                                           "hindi", "thai", "emoji"));

} // namespace
