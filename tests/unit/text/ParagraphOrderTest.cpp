// The order of a line where directions mix is the one the bidirectional algorithm gives over
// its whole paragraph, the line cut from it and reordered by the algorithm's rules for a line.
//
// Checked against Unicode's own conformance data (BidiCharacterTest.txt, Debian's unicode-data):
// for each paragraph the control can be given, the order the renderer sets its characters in,
// alone on a line and cut into lines at several widths, against the order the file's resolved
// levels give (for a line cut from a paragraph: its characters' levels, white space at its end
// set to the paragraph's level, runs reversed from the highest level down), worked out here from
// the file alone. And real mixed text (Persian, Arabic, Hebrew with Latin words, digits, "%",
// ":" and ","), cut at several widths: pixels and boundaries against Qt's layout of the whole
// paragraph with the same cuts (tests/support/ReferenceTextLayout.h).

#include "tests/support/ReferenceTextLayout.h"
#include "tests/support/TextTestSupport.h"

#include "text/LinePositions.h"
#include "text/LineRenderer.h"
#include "text/TextEngine.h"

#include <QFile>
#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <vector>

using text::LineRenderer;
using text::TextEngine;
using text::TextLine;

namespace {

constexpr const char* kConformanceFile = "/usr/share/unicode/BidiCharacterTest.txt";

struct Row
{
    int number = 0;
    QString text;
    std::vector<qsizetype> unitOf; // by code point: its first UTF-16 unit in text
    int paragraphLevel = 0;
    std::vector<int> levels;       // by code point; -1 for those the algorithm removes
    std::vector<int> order;        // code points left to right, the removed ones left out
};

// Why a row is left out, or nullptr for a paragraph the control can be given: one without a
// character that ends a line or a paragraph in the control, or that it shows as nothing and
// leaves out (controls such as the tab, U+FFFC, the soft hyphen), whose direction is the one its
// first strong character gives it (the control has no way to be told another).
const char* leftOut(const QList<QByteArray>& fields, const QString& text, int direction, int paragraphLevel)
{
    for (QChar c : text) {
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return "ends a line or a paragraph";
        if (reference::invisible(c))
            return "holds a character the control shows as nothing";
    }
    Q_UNUSED(fields);
    if (direction != 2) {
        // The first strong character outside isolates, as the algorithm's rule P2 finds it.
        int isolated = 0;
        int found = -1;
        for (char32_t c : text.toUcs4()) {
            const QChar::Direction d = QChar::direction(c);
            if (d == QChar::DirLRI || d == QChar::DirRLI || d == QChar::DirFSI)
                ++isolated;
            else if (d == QChar::DirPDI)
                isolated = std::max(0, isolated - 1);
            else if (isolated == 0 && d == QChar::DirL)
                found = 0;
            else if (isolated == 0 && (d == QChar::DirR || d == QChar::DirAL))
                found = 1;
            if (found >= 0)
                break;
        }
        if ((found < 0 ? 0 : found) != paragraphLevel)
            return "sets a direction its first strong character does not give";
    }
    return nullptr;
}

struct Conformance
{
    std::vector<Row> rows;
    std::map<std::string, int> leftOut;
    int total = 0;
};

const Conformance& conformance()
{
    static const Conformance data = [] {
        Conformance result;
        QFile file(QString::fromUtf8(kConformanceFile));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        int number = 0;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            ++number;
            const QByteArray line = raw.trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QList<QByteArray> fields = line.split(';');
            if (fields.size() < 5)
                continue;
            ++result.total;
            Row row;
            row.number = number;
            std::u32string codes;
            for (const QByteArray& code : fields[0].simplified().split(' '))
                codes += char32_t(code.toUInt(nullptr, 16));
            for (char32_t c : codes) {
                row.unitOf.push_back(row.text.size());
                row.text += QString::fromUcs4(&c, 1);
            }
            const int direction = fields[1].toInt();
            row.paragraphLevel = fields[2].toInt();
            if (const char* why = leftOut(fields, row.text, direction, row.paragraphLevel)) {
                ++result.leftOut[why];
                continue;
            }
            for (const QByteArray& level : fields[3].simplified().split(' '))
                row.levels.push_back(level == "x" ? -1 : level.toInt());
            for (const QByteArray& index : fields[4].simplified().split(' ')) {
                if (!index.isEmpty())
                    row.order.push_back(index.toInt());
            }
            result.rows.push_back(std::move(row));
        }
        return result;
    }();
    return data;
}

// The order the algorithm's rules for a line give the code points [first, last) of a row: each
// one's resolved level, white space (and isolates' controls) at the line's end at the
// paragraph's level (L1), then every run at each level from the highest down to the lowest odd
// one reversed (L2). Those the algorithm removes are left out.
std::vector<int> lineOrder(const Row& row, int first, int last)
{
    std::vector<int> levels(row.levels.begin() + first, row.levels.begin() + last);
    const std::u32string codes = row.text.toStdU32String();
    for (int i = last - 1; i >= first; --i) {
        const QChar::Direction d = QChar::direction(codes[std::size_t(i)]);
        if (levels[std::size_t(i - first)] < 0)
            continue; // removed: it neither ends nor breaks the trailing white space
        if (d != QChar::DirWS && d != QChar::DirLRI && d != QChar::DirRLI && d != QChar::DirFSI && d != QChar::DirPDI)
            break;
        levels[std::size_t(i - first)] = row.paragraphLevel;
    }
    std::vector<int> order;
    std::vector<int> kept;
    for (int i = first; i < last; ++i) {
        if (levels[std::size_t(i - first)] >= 0) {
            order.push_back(i);
            kept.push_back(levels[std::size_t(i - first)]);
        }
    }
    if (kept.empty())
        return order;
    const int highest = *std::max_element(kept.begin(), kept.end());
    int lowestOdd = highest + 1;
    for (int level : kept) {
        if (level % 2 == 1)
            lowestOdd = std::min(lowestOdd, level);
    }
    for (int level = highest; level >= lowestOdd; --level) {
        for (std::size_t i = 0; i < kept.size();) {
            if (kept[i] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < kept.size() && kept[j] >= level)
                ++j;
            std::reverse(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(j));
            std::reverse(kept.begin() + std::ptrdiff_t(i), kept.begin() + std::ptrdiff_t(j));
            i = j;
        }
    }
    return order;
}

// Where a unit of a line stands as the renderer sets it: the middle of its box between its two
// edges in the layout it is drawn from, in pixels from the line's left end. A unit that starts
// no cluster (a mark, the second half of a surrogate pair) or takes no room has none.
struct Placed
{
    qsizetype unit = 0;
    qreal middle = 0;
};

void placeFrom(const QTextLayout& layout, int lineIndex, int position, qsizetype unit, qreal offset,
               std::vector<Placed>& placed)
{
    if (!layout.isValidCursorPosition(position) || !layout.isValidCursorPosition(position + 1))
        return;
    const QTextLine line = layout.lineAt(lineIndex);
    int leading = position;
    int trailing = position;
    const qreal a = line.cursorToX(&leading, QTextLine::Leading);
    const qreal b = line.cursorToX(&trailing, QTextLine::Trailing);
    if (leading != position || trailing != position || std::abs(a - b) < 0.01)
        return;
    placed.push_back({unit, offset + (a + b) / 2});
}

// The units of line in the order the renderer sets them, left to right (those with no place of
// their own left out).
std::vector<qsizetype> drawnOrder(const TextEngine& engine, LineRenderer& renderer, const QString& text,
                                  const TextLine& line)
{
    const bool rightToLeft = text.isRightToLeft();
    const LineRenderer::Route route = LineRenderer::routeOf(text, line, engine.drawsFromTables(text), rightToLeft);
    std::vector<Placed> placed;
    if (route == LineRenderer::Route::Table) {
        // Glyph after glyph, in the text's order.
        for (qsizetype i = line.start; i < line.start + line.length; ++i) {
            if (!text[i].isLowSurrogate())
                placed.push_back({i, qreal(i)});
        }
    } else {
        const LineRenderer::ShapedLine shaped = renderer.shape(text, line, route, rightToLeft, 1.0);
        if (route == LineRenderer::Route::WholeLine) {
            for (qsizetype i = line.start, shown = 0; i < line.start + line.length; ++i) {
                if (reference::invisible(text[i]))
                    continue;
                placeFrom(*shaped.layout, shaped.line, shaped.start + int(shown++), i, 0, placed);
            }
        } else {
            for (const LineRenderer::Piece& piece : shaped.pieces) {
                const text::Shaper::Glyphs& glyphs = *piece.glyphs;
                for (qsizetype u = 0; u < piece.length; ++u)
                    placeFrom(*glyphs.layout, 0, glyphs.positionOf[std::size_t(u)], piece.start + u,
                              qreal(piece.x) / 64 - glyphs.left, placed);
            }
        }
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.middle < b.middle; });
    std::vector<qsizetype> order;
    for (const Placed& p : placed)
        order.push_back(p.unit);
    return order;
}

class ParagraphOrderTest : public ::testing::Test
{
protected:
    std::shared_ptr<const TextEngine> shared = TextEngine::ForFont(text_test::testFont());
    const TextEngine& engine = *shared;
    text::Shaper shaper{engine.shapedFont()};
    LineRenderer renderer{engine, shaper};

    // Checks the order the renderer sets line of row's text in against the file's order of the
    // same code points; returns whether they agree.
    bool agrees(const Row& row, const TextLine& line, std::vector<int> expected, std::string& shown)
    {
        const std::vector<qsizetype> drawn = drawnOrder(engine, renderer, row.text, line);
        // The code point of each drawn unit, and the file's order of those drawn only.
        std::vector<int> codeOf(std::size_t(row.text.size()), -1);
        for (std::size_t k = 0; k < row.unitOf.size(); ++k)
            codeOf[std::size_t(row.unitOf[k])] = int(k);
        std::vector<int> got;
        std::vector<bool> isDrawn(row.unitOf.size(), false);
        for (qsizetype unit : drawn) {
            got.push_back(codeOf[std::size_t(unit)]);
            isDrawn[std::size_t(codeOf[std::size_t(unit)])] = true;
        }
        std::erase_if(expected, [&](int k) { return !isDrawn[std::size_t(k)]; });
        if (got == expected)
            return true;
        shown.clear();
        for (int k : got)
            shown += std::to_string(k) + ' ';
        shown += "/ file: ";
        for (int k : expected)
            shown += std::to_string(k) + ' ';
        return false;
    }
};

TEST_F(ParagraphOrderTest, EachParagraphOnOneLineInTheOrderOfUnicodesConformanceData)
{
    const Conformance& data = conformance();
    if (data.total == 0)
        GTEST_SKIP() << kConformanceFile << " is missing (Debian's unicode-data)";
    int mismatches = 0;
    int checked = 0;
    std::map<int, int> routes;
    for (const Row& row : data.rows) {
        const TextLine line{0, row.text.size(), 0};
        ++routes[int(LineRenderer::routeOf(row.text, line, engine.drawsFromTables(row.text), row.text.isRightToLeft()))];
        std::string shown;
        ++checked;
        if (!agrees(row, line, row.order, shown) && ++mismatches <= 10)
            ADD_FAILURE() << "line " << row.number << " of the file: drawn " << shown;
    }
    EXPECT_EQ(mismatches, 0) << "of " << checked;
    EXPECT_GT(checked, 40000);
    std::printf("[          ] %d of %d paragraphs checked (by route: table %d, pieces %d, reversed %d, whole %d); "
                "left out:",
                checked, data.total, routes[0], routes[1], routes[2], routes[3]);
    for (const auto& [why, count] : data.leftOut)
        std::printf(" %d that %s;", count, why.c_str());
    std::printf("\n");
}

// Each paragraph with a space in it cut into lines at its spaces, the space at each cut on
// neither line, as the engine breaks lines: at each space alone, at every space, and where the
// engine breaks it at a third, a half and two thirds of its width. Each line is in the order
// the algorithm's rules for a line give it from the paragraph's resolved levels.
TEST_F(ParagraphOrderTest, ParagraphsCutIntoLinesInTheOrderOfTheirResolvedLevels)
{
    const Conformance& data = conformance();
    if (data.total == 0)
        GTEST_SKIP() << kConformanceFile << " is missing (Debian's unicode-data)";
    int mismatches = 0;
    int lines = 0;
    int paragraphs = 0;
    for (const Row& row : data.rows) {
        std::vector<qsizetype> spaces;
        for (qsizetype i = 0; i < row.text.size(); ++i) {
            if (row.text[i] == u' ')
                spaces.push_back(i);
        }
        if (spaces.empty())
            continue;
        ++paragraphs;
        // Each way of cutting the paragraph: the spaces it is cut at.
        std::vector<std::vector<qsizetype>> cuts;
        for (qsizetype space : spaces)
            cuts.push_back({space});
        cuts.push_back(spaces);
        std::vector<std::vector<TextLine>> broken;
        for (const std::vector<qsizetype>& at : cuts) {
            std::vector<TextLine> cut;
            qsizetype start = 0;
            for (qsizetype space : at) {
                cut.push_back(TextLine{start, space - start, 0});
                start = space + 1;
            }
            cut.push_back(TextLine{start, row.text.size() - start, 0});
            broken.push_back(cut);
        }
        const int whole = engine.measure(row.text, INT_MAX).width;
        for (int width : {whole / 3, whole / 2, whole * 2 / 3}) {
            broken.emplace_back();
            engine.breakLines(row.text, std::max(width, 1), broken.back());
        }
        for (const std::vector<TextLine>& cut : broken) {
            for (const TextLine& line : cut) {
                if (line.length == 0 || cut.size() < 2)
                    continue;
                // The line's code points.
                const int first = int(std::lower_bound(row.unitOf.begin(), row.unitOf.end(), line.start) - row.unitOf.begin());
                const int last = int(std::lower_bound(row.unitOf.begin(), row.unitOf.end(), line.start + line.length) - row.unitOf.begin());
                std::string shown;
                ++lines;
                if (!agrees(row, line, lineOrder(row, first, last), shown) && ++mismatches <= 10)
                    ADD_FAILURE() << "line " << row.number << " of the file, code points " << first << " to " << last
                                  << ": drawn " << shown;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << lines << " lines";
    EXPECT_GT(lines, 200);
    std::printf("[          ] %d paragraphs with spaces cut into %d lines\n", paragraphs, lines);
}

// Mixed text as people write it: Persian, Arabic and Hebrew with Latin words, digits, "%", ":"
// and ",", and Latin with Hebrew, one paragraph or several, at many widths. The engine's lines
// are the reference's (tests/support/ReferenceTextLayout.h); each line draws the very pixels of
// Qt's layout of its whole paragraph cut where the engine cut it (Qt's layout of the line alone
// where the paragraph orders it alike), and each boundary stands where that layout puts it.
TEST_F(ParagraphOrderTest, MixedTextDrawsAsQtLaysOutItsParagraphCutIntoTheSameLines)
{
    const QString texts[] = {
        u"course \u0641\u0644\u0633\u0637\u06cc\u0646: 91% \u0633\u0648\u0626\u06cc\u0633\u061f"_qs,
        u"\u0641\u0627\u06CC\u0644 report.pdf \u0631\u0627 \u062F\u0631 2 \u062F\u0642\u06CC\u0642\u0647 "
        u"\u0628\u0641\u0631\u0633\u062A\u06CC\u062F: 45%, \u0644\u0637\u0641\u0627\u064B"_qs,
        u"\u0627\u0644\u0633\u0639\u0631 25% \u0641\u0642\u0637, \u0648\u0627\u0644\u0643\u0645\u064A\u0629: 3 kg "
        u"\u0645\u0646 Amazon \u0648 eBay"_qs,
        u"\u05D4\u05DE\u05D7\u05D9\u05E8: 120 \u20AA, \u05D4\u05E0\u05D7\u05D4 15% \u05DC\u05DE\u05E0\u05D5\u05D9\u05D9 "
        u"Premium \u05D1\u05DC\u05D1\u05D3"_qs,
        u"Meeting at 10:30 \u05D1\u05DE\u05E9\u05E8\u05D3 \u05D4\u05E8\u05D0\u05E9\u05D9, 3 \u05E7\u05D5\u05DE\u05D4: "
        u"room 5, then lunch"_qs,
        u"see \u0627\u0644\u0641\u0635\u0644 12 and \u05E4\u05E8\u05E7 7 (pages 3-9)\nthen \u0627\u0644\u0645\u0644\u062D\u0642 "
        u"\u0661\u0662\u0663 and 4"_qs,
        u"\u05E9\u05DC\u05D5\u05DD world 2024\r\n\u0645\u0631\u062D\u0628\u0627 ok 1 2 3 \u0628\u0643\u0645"_qs,
    };
    const QFont font = engine.shapedFont();
    int lines = 0;
    int byParagraph = 0;
    int mismatches = 0;
    for (const QString& text : texts) {
        const QFont& drawn = text_test::drawnFont(engine, text);
        for (int width = 40; width <= 420; width += 20) {
            std::vector<TextLine> broken;
            engine.breakLines(text, width, broken);
            const std::vector<reference::Line> expected = reference::breakText(drawn, text, width);
            ASSERT_EQ(broken.size(), expected.size()) << qPrintable(text) << " at " << width;
            for (std::size_t k = 0; k < broken.size(); ++k) {
                const TextLine& line = broken[k];
                ASSERT_EQ(line.start, expected[k].start) << qPrintable(text) << " at " << width;
                ASSERT_EQ(line.length, expected[k].length) << qPrintable(text) << " at " << width;
                EXPECT_EQ(line.width, expected[k].width) << qPrintable(text) << " at " << width;
                ++lines;
                const bool paragraph = reference::orderedByParagraph(text, line, text.isRightToLeft());
                byParagraph += paragraph;
                const QString shown = reference::drawnText(QStringView(text).sliced(line.start, line.length));
                // Pixels.
                QImage mine = text_test::blankImage(460, 30);
                QImage qt = mine;
                {
                    QPainter painter(&mine);
                    painter.setPen(Qt::black);
                    engine.drawLine(painter, QPoint(6, 19), text, line, engine.drawsFromTables(text),
                                    text.isRightToLeft(), INT_MIN / 2, INT_MAX / 2);
                }
                {
                    QPainter painter(&qt);
                    painter.setPen(Qt::black);
                    reference::drawLineOf(painter, QPoint(6, 19), drawn, text, line, text.isRightToLeft());
                }
                if (mine != qt && ++mismatches <= 10)
                    ADD_FAILURE() << "pixels of \"" << qPrintable(shown) << "\" at " << width;
                // Boundaries: the x of each, against the layout it is drawn from.
                QTextLayout layout(shown);
                reference::ParagraphLine laid;
                if (paragraph)
                    laid = reference::layOutParagraphLine(layout, drawn, text, line, text.isRightToLeft());
                else
                    reference::layOutLine(layout, drawn, text.isRightToLeft());
                const text::LinePositions positions(engine, text, line);
                for (qsizetype i = line.start, k = 0; i < line.start + line.length; ++i) {
                    if (reference::invisible(text[i]))
                        continue;
                    const int at = laid.first + int(k++);
                    if (!layout.isValidCursorPosition(at))
                        continue;
                    const qreal want = layout.lineAt(laid.index).cursorToX(at);
                    if (std::abs(positions.x(i) - want) > 1.0 / 128 && ++mismatches <= 10)
                        ADD_FAILURE() << "x of " << i << " in \"" << qPrintable(shown) << "\" at " << width << ": "
                                      << positions.x(i) << ", Qt " << want;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // The paragraph's order was there to be kept: lines its paragraph orders otherwise than
    // alone were drawn.
    EXPECT_GT(byParagraph, 50);
    std::printf("[          ] %d lines, %d ordered by their paragraph\n", lines, byParagraph);
}

// The paragraph's first strong character sets its direction, each hard line its own: a Hebrew
// paragraph after a Latin one is set right to left, so the line "world 2024!" cut from it ends
// (on its left) with its "!", as the algorithm sets neutral characters at a paragraph's end.
TEST_F(ParagraphOrderTest, EachHardLineTakesTheDirectionOfItsFirstStrongCharacter)
{
    const QString text = u"Hello there\n\u05E9\u05DC\u05D5\u05DD world 2024!"_qs;
    const qsizetype second = text.indexOf(u'\n') + 1;
    // The second paragraph cut after its Hebrew word.
    const TextLine line{second + 5, text.size() - second - 5, 0};
    ASSERT_EQ(QStringView(text).sliced(line.start, line.length), u"world 2024!");
    const text::LinePositions positions(engine, text, line);
    const qsizetype bang = text.size() - 1;
    // The "!" stands left of the "w".
    EXPECT_LT(positions.x(bang), positions.x(line.start));
    EXPECT_LT(positions.x(bang), 5.0);
    // In a text of one paragraph set left to right, the same line keeps "!" at its right end.
    const QString alone = u"world 2024!"_qs;
    const text::LinePositions leftToRight(engine, alone, TextLine{0, alone.size(), 0});
    EXPECT_GT(leftToRight.x(alone.size() - 1), leftToRight.x(0));
}

// Where a paragraph starts is remembered from one line to the next of the same text; another
// text of the same size in the same buffer (a list replaced, a string changed in place) is
// searched anew: the hard line break that started the Hebrew paragraph is gone, the line
// "world 2024!" is now part of one paragraph set left to right and keeps "!" at its right end.
TEST_F(ParagraphOrderTest, AnotherTextInTheSameBufferIsSearchedForItsOwnParagraphs)
{
    QString text = u"Hello there\n\u05E9\u05DC\u05D5\u05DD world 2024!"_qs;
    text.detach();
    const QChar* buffer = text.constData();
    const qsizetype second = text.indexOf(u'\n') + 1;
    const TextLine line{second + 5, text.size() - second - 5, 0};
    const qsizetype bang = text.size() - 1;
    {
        const text::LinePositions positions(engine, text, line);
        ASSERT_LT(positions.x(bang), positions.x(line.start));
    }
    text[second - 1] = u' ';
    ASSERT_EQ(text.constData(), buffer);
    const text::LinePositions positions(engine, text, line);
    EXPECT_GT(positions.x(bang), positions.x(line.start));
    // And back: the break found again.
    text[second - 1] = u'\n';
    ASSERT_EQ(text.constData(), buffer);
    const text::LinePositions again(engine, text, line);
    EXPECT_LT(again.x(bang), again.x(line.start));
}

// A line drawn from its paragraph's layout is as wide there as the engine measured it: the
// advance of its line of that layout, rounded up, is the line's width, for the lines of
// the right-to-left corpora and of mixed random text that their paragraphs order. Printed: how
// many lines were checked, and the largest difference.
TEST_F(ParagraphOrderTest, LinesOfAParagraphLayoutAreAsWideAsMeasured)
{
    std::vector<QString> texts;
    for (const char* name : {"hebrew", "arabic", "persian"}) {
        const std::vector<QString> corpus = reference::corpus(name);
        for (std::size_t i = 0; i < corpus.size() && i < 3000; i += 10)
            texts.push_back(corpus[i].left(800));
    }
    if (texts.empty())
        GTEST_SKIP() << "No corpora in $CHAT_TEXT_CORPORA (scripts/text-corpora.sh makes them)";
    int checked = 0;
    int differing = 0;
    int largest = 0;
    for (const QString& text : texts) {
        for (int width : {157, 307}) {
            std::vector<TextLine> broken;
            engine.breakLines(text, width, broken);
            for (const TextLine& line : broken) {
                if (LineRenderer::routeOf(text, line, engine.drawsFromTables(text), text.isRightToLeft())
                    != LineRenderer::Route::WholeLine)
                    continue;
                const LineRenderer::ShapedLine shaped =
                    renderer.shape(text, line, LineRenderer::Route::WholeLine, text.isRightToLeft(), 1.0);
                // Its advance, as the engine measures a line (QTextLine::horizontalAdvance; the
                // natural width can reach a pixel further, past the last glyph's advance, alone
                // as in the paragraph).
                const int natural = int(std::ceil(shaped.layout->lineAt(shaped.line).horizontalAdvance() - 1e-9));
                ++checked;
                if (natural != line.width) {
                    largest = std::max(largest, std::abs(natural - line.width));
                    if (++differing <= 10)
                        ADD_FAILURE() << "\"" << qPrintable(TextEngine::lineText(text, line)) << "\": measured "
                                      << line.width << ", laid out in its paragraph " << natural;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(checked, 100);
    std::printf("[          ] %d lines drawn whole, %d of another width (at most %d px)\n", checked, differing, largest);
}

} // namespace
