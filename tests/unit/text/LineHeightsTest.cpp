// Lines as tall as the fonts used in them need, as Qt's own layout of each line makes them, and
// the ink that reaches past them counted, against the reference's Qt layout of every line.
#include "tests/support/ReferenceTextLayout.h"
#include "tests/support/TextTestSupport.h"
#include "text/TextEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using text::TextEngine;
using text::TextLine;

const TextEngine& engine()
{
    static const std::shared_ptr<const TextEngine> shared = TextEngine::ForFont(text_test::testFont());
    return *shared;
}

std::string units(QStringView text)
{
    std::string out;
    for (QChar c : text.left(24)) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%04X ", c.unicode());
        out += buffer;
    }
    return out;
}

// Compares each line of text wrapped at width with the reference's layout of it; returns how
// many lines differ, describing the first few.
int differingLines(const QString& text, int width, int* grown = nullptr, int* inked = nullptr)
{
    const TextEngine& e = engine();
    const text::LineHeights& heights = e.heights();
    std::vector<TextLine> lines;
    e.breakLines(text, width, lines);
    int differing = 0;
    for (const TextLine& line : lines) {
        const reference::LineHeight expected =
            reference::lineHeight(text_test::drawnFont(e, text), QStringView(text).sliced(line.start, line.length));
        const int inkAbove = std::min(expected.inkAbove, heights.inkBound());
        const int inkBelow = std::min(expected.inkBelow, heights.inkBound());
        if (heights.heightOf(line) != expected.height || heights.ascentOf(line) != expected.ascent ||
            line.inkAbove != inkAbove || line.inkBelow != inkBelow) {
            if (++differing <= 3)
                ADD_FAILURE() << "at width " << width << ": height " << heights.heightOf(line) << " ascent "
                              << heights.ascentOf(line) << " ink " << line.inkAbove << "/" << line.inkBelow
                              << ", Qt's " << expected.height << " ascent " << expected.ascent << " ink " << inkAbove
                              << "/" << inkBelow << ": "
                              << TextEngine::lineText(text, line).left(40).toStdString() << " ("
                              << units(TextEngine::lineText(text, line)) << ")";
        }
        if (grown && heights.heightOf(line) > heights.lineHeight())
            ++*grown;
        if (inked && (line.inkAbove > 0 || line.inkBelow > 0))
            ++*inked;
    }
    // The extent sums exactly these lines, with the room their ink takes.
    const text::TextExtent extent = e.measure(text, width);
    const text::TextExtent summed = heights.extentOf(lines.data(), lines.size());
    EXPECT_EQ(extent.height, summed.height) << units(text);
    EXPECT_EQ(extent.inkAbove, summed.inkAbove) << units(text);
    EXPECT_EQ(extent.inkBelow, summed.inkBelow) << units(text);
    EXPECT_EQ(extent.height, reference::measureWithHeight(text_test::drawnFont(e, text), text, width).height)
        << "at width " << width << ": " << units(text);
    return differing;
}

struct Case
{
    const char* name;
    QString text;
    bool grows; // some line is taller than the engine's line height
    bool inks;  // some line's ink reaches so far past its box that it takes room
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LineHeightCases : public ::testing::TestWithParam<Case>
{};

// The minimal texts, alone and among Latin words, at widths from one word a line to one line.
TEST_P(LineHeightCases, EachLineIsAsTallAsQtLaysItOut)
{
    const Case& c = GetParam();
    int grown = 0, inked = 0;
    for (const QString& text : {c.text, u"ok "_qs + c.text + u" then more words after it"_qs,
                                u"first line\n"_qs + c.text + u"\nlast"_qs}) {
        for (int width : {1, 40, 90, 200, 10000})
            EXPECT_EQ(differingLines(text, width, &grown, &inked), 0) << units(text);
    }
    // The case shows what it is there for.
    EXPECT_EQ(grown > 0, c.grows);
    EXPECT_EQ(inked > 0, c.inks);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineHeightCases,
    ::testing::Values(Case{"TibetanStack", u"\u0f42\u0fb1\u0fb1\u0f72"_qs, true, false},
                      Case{"Keycap", u"1\ufe0f\u20e3"_qs, false, false},
                      Case{"ThreeMarks", u"a\u0301\u0302\u0303"_qs, false, false},
                      Case{"EightMarks", u"a\u0301\u0302\u0303\u0304\u0306\u0307\u0308\u030a"_qs, false, true},
                      Case{"ArabicVowels", u"\u0628\u0650\u0651\u064e \u0643\u064f\u062a\u0650\u0628\u064e"_qs, false,
                           false},
                      Case{"DevanagariBelow", u"\u0915\u094d\u0930\u0941 \u0926\u0943 \u0939\u0942"_qs, true, false},
                      Case{"ColourEmoji", u"\U0001F600\u2764\ufe0f\U0001F44D\U0001F3FD"_qs, false, false},
                      Case{"Han", u"\u4e2d\u6587\u6f22\u5b57"_qs, true, false},
                      Case{"Myanmar", u"\u1019\u103c\u1014\u103a\u1019\u102c"_qs, true, false},
                      Case{"SixtyMarks", u"a"_qs + QString(60, QChar(0x0301)), false, true},
                      // Marks on a character with no script of its own are set, and stack, as
                      // the script of the text before them says.
                      Case{"MarksOnPunctuation", u"-"_qs + QString(7, QChar(0x0323)), false, true}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Text of the engine's font alone (and Latin letters of every kind it draws) keeps the engine's
// line height and ascent, with no room for ink: exactly the geometry it always had.
TEST(LineHeights, TextOfTheEnginesFontKeepsItsGeometry)
{
    const TextEngine& e = engine();
    const QString texts[] = {
        u"Hello world, this is plain text"_qs,
        u"\u00c5ngstr\u00f6m \u00c6r\u00f8sk\u00f8bing \u0141\u00f3d\u017a \u0158\u00edjen \u0150r\u00fcl\u0151"_qs,
        u"\u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440"_qs,
        u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd"_qs,
        u"\u0393\u03b5\u03b9\u03ac \u03c3\u03bf\u03c5"_qs,
        QString(3000, u'W'),
    };
    for (const QString& text : texts) {
        for (int width : {1, 60, 10000}) {
            std::vector<TextLine> lines;
            e.breakLines(text, width, lines);
            for (const TextLine& line : lines) {
                EXPECT_EQ(line.grow, 0) << units(text);
                EXPECT_EQ(line.growAbove, 0) << units(text);
                EXPECT_EQ(line.inkAbove, 0) << units(text);
                EXPECT_EQ(line.inkBelow, 0) << units(text);
            }
            const text::TextExtent extent = e.measure(text, width);
            EXPECT_EQ(extent.height, extent.lines * e.lineHeight()) << units(text);
            EXPECT_EQ(differingLines(text, width), 0);
        }
    }
}

// A stack of marks taller than the bound takes the bound's room, and no more.
TEST(LineHeights, InkRoomIsBoundedByALineHeight)
{
    const TextEngine& e = engine();
    const QString stack = u"a"_qs + QString(200, QChar(0x0301));
    const text::TextExtent extent = e.measure(stack, 1000);
    EXPECT_EQ(extent.inkAbove, e.heights().inkBound());
    EXPECT_EQ(extent.height, e.lineHeight() + e.heights().inkBound() + extent.inkBelow);
    // Below a second line, the first line's stack is room above the text still.
    const text::TextExtent two = e.measure(u"line\n"_qs + stack, 1000);
    EXPECT_EQ(two.inkAbove, std::max(0, std::min(e.heights().inkBound(), extent.inkAbove - e.lineHeight())));
}

// A long text, kept by the engine with what its pieces said about their lines, broken at one
// width after another (back to one it had, to widths one pixel apart, to widths that cut a word
// of a script without spaces in different places): each line as tall as Qt lays it out.
TEST(LineHeights, ALongTextKeepsItsLineHeightsAcrossWidths)
{
    QString text;
    for (int k = 0; text.size() < 1500; ++k) {
        text += u"ok \u0f42\u0fb1\u0fb1\u0f72 \u0915\u094d\u0930\u0941 \u0926\u0943 "_qs;
        // Han without spaces: lines end inside it, each width somewhere else.
        text += QString(u"\u4e2d\u6587\u6f22\u5b57"_qs).repeated(1 + k % 5);
        text += u" a\u0301\u0302\u0303\u0304\u0306\u0307\u0308\u030a \U0001F600 word"_qs;
        text += (k % 3 == 0) ? u"\n"_qs : u" "_qs;
    }
    for (int width : {400, 90, 40, 91, 400, 10000, 41, 40, 120})
        EXPECT_EQ(differingLines(text, width), 0) << "at width " << width;

    // Real text of scripts with marks and without spaces, long enough to be kept.
    for (const char* name : {"hindi", "thai", "chinese", "arabic"}) {
        const std::vector<QString> texts = reference::corpus(name);
        QString joined;
        for (std::size_t i = 0; i < texts.size() && joined.size() < 3000; ++i)
            joined += texts[i] + u' ';
        if (joined.isEmpty())
            continue;
        for (int width : {300, 120, 121, 300, 77})
            EXPECT_EQ(differingLines(joined, width), 0) << name << " at width " << width;
    }
}

// Real text of every script: each line as tall as Qt lays it out, its ink as Qt's glyphs reach.
TEST(LineHeights, RealTextOfEveryScriptAgreesWithQt)
{
    int checked = 0;
    for (const char* name : {"russian", "hebrew", "chinese", "japanese", "korean", "arabic", "persian", "hindi",
                             "thai", "emoji"}) {
        const std::vector<QString> texts = reference::corpus(name);
        int differing = 0;
        for (std::size_t i = 0; i < texts.size() && i < 150; ++i) {
            if (texts[i].size() > 600)
                continue;
            for (int width : {120, 400})
                differing += differingLines(texts[i], width);
            ++checked;
        }
        EXPECT_EQ(differing, 0) << name;
    }
    if (checked == 0)
        GTEST_SKIP() << "No text corpora in $CHAT_TEXT_CORPORA (scripts/text-corpora.sh makes them)";
}

} // namespace
