// Rules of the text engine that a single character decides, each shown by a text that breaks or
// measures otherwise when the rule is wrong: what is attached to the character before it, and
// what takes no room.

#include "tests/support/TextTestSupport.h"

#include "text/TextEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using text::TextEngine;
using text::TextExtent;

namespace {

std::string units(const QString& text)
{
    std::string out;
    char buffer[8];
    for (QChar c : text) {
        std::snprintf(buffer, sizeof buffer, "%04X ", c.unicode());
        out += buffer;
    }
    return out;
}

class TextEngineRules : public ::testing::Test
{
protected:
    std::shared_ptr<const TextEngine> shared = TextEngine::ForFont(text_test::testFont());
    const TextEngine& engine = *shared;
};

// A joiner binds the characters beside it: no line may end right after it, even where the
// characters on each side would allow a break between them. Each case is checked against the
// same characters without the joiner, which do break there, so that the joiner is what keeps
// the line whole.
TEST_F(TextEngineRules, NoBreakNextToAJoiner)
{
    const struct
    {
        const char* name;
        QString joined;
        QString apart;  // the same without the joiner: it breaks at width 1
        int apartLines; // or -1 where the characters apart are not a break of their own
    } cases[] = {
        {"Thai letters", u"\u0E01\u200D\u0E01"_qs, u"\u0E01\u0E01"_qs, -1},
        {"ideographs", u"\u4E00\u200D\u4E00"_qs, u"\u4E00\u4E00"_qs, 2},
        {"kana", u"\u3042\u200D\u3042\u200D\u3042"_qs, u"\u3042\u3042\u3042"_qs, 3},
        {"emoji sequence", u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs, u"\U0001F468\U0001F469\U0001F467"_qs, 3},
        {"joiner before a space-less letter", u"a\u200D\u4E00"_qs, u"a\u4E00"_qs, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine.measure(c.joined, 1).lines, 1) << units(c.joined);
        std::vector<text::TextLine> lines;
        engine.breakLines(c.joined, 1, lines);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].length, c.joined.size());
        if (c.apartLines >= 0) {
            EXPECT_EQ(engine.measure(c.apart, 1).lines, c.apartLines) << units(c.apart);
        }
    }
}

// Control characters, C0 (but CR and LF, which end lines) and C1 to U+009F, U+FFFC and the soft
// hyphen take no room and show nothing: a text with them measures as the text without them, at
// any width.
TEST_F(TextEngineRules, ControlCharactersTakeNoRoom)
{
    const struct
    {
        QString text;
        QString shown;
    } cases[] = {
        {u"a\u0080b\u009Fc"_qs, u"abc"_qs},
        {u"\u009Eab\u009F"_qs, u"ab"_qs},
        {u"x\u007Fy\u0085z"_qs, u"xyz"_qs},
        {u"\u0001\u0008\u001Fq"_qs, u"q"_qs},
        {u"W\uFFFCW"_qs, u"WW"_qs},
        {u"\u0436\u009F\u0436 \u05D0\u0090\u05D1"_qs, u"\u0436\u0436 \u05D0\u05D1"_qs},
        {u"\u4E00\u009F\u4E00\u0081\u4E00"_qs, u"\u4E00\u4E00\u4E00"_qs},
        {u"\u0627\u009F\u0644"_qs, u"\u0627\u0644"_qs},
        // The soft hyphen, where no line breaks at it: at the end, within a word, before an emoji.
        {u"hello world\u00AD"_qs, u"hello world"_qs},
        {u"co\u00ADoperation"_qs, u"cooperation"_qs},
        {u"\u00AD\u00ADx"_qs, u"x"_qs},
        {u"see\u00AD\U0001F600 you"_qs, u"see\U0001F600 you"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(units(c.text));
        for (int width : {1, 12, 30, 1000}) {
            const TextExtent with = engine.measure(c.text, width);
            const TextExtent without = engine.measure(c.shown, width);
            EXPECT_EQ(with.width, without.width) << "at width " << width;
            EXPECT_EQ(with.lines, without.lines) << "at width " << width;
        }
    }
    // The first character past the controls takes room.
    EXPECT_GT(engine.measure(u"a\u00A0b"_qs, 1000).width, engine.measure(u"ab"_qs, 1000).width);
}

// Pictographs wrap one after another wherever they stand: those of the Basic Multilingual
// Plane (symbols and dingbats) as those beyond it do, where Unicode's rules allow a break next
// to them. A symbol that Unicode keeps with the letters beside it stays there.
TEST_F(TextEngineRules, PictographsOfEveryBlockWrap)
{
    const QString rows[] = {QString(20, QChar(0x2615)), QString(20, QChar(0x2600)), QString(20, QChar(0x2708)),
                            QString(20, QChar(0x270C)), u"\U0001F600"_qs.repeated(20)};
    for (const QString& row : rows) {
        SCOPED_TRACE(units(row.left(2)));
        const int oneLine = engine.measure(row, 100000).width;
        const int limit = oneLine / 2 + 1;
        std::vector<text::TextLine> lines;
        engine.breakLines(row, limit, lines);
        EXPECT_GE(lines.size(), 2u);
        for (const text::TextLine& line : lines)
            EXPECT_LE(line.width, limit);
    }
    EXPECT_EQ(engine.measure(u"a\u2713b"_qs, 1).lines, 1);
    EXPECT_EQ(engine.measure(u"\u2615\u2615"_qs, 1).lines, 2);
}

// An emoji that Unicode gives the class of letters (U+26A1, U+2705 and others shown as emoji by
// default), and one outside the blocks of pictographs (a star, a watch), wraps as every other
// pictograph does: a row of them breaks between any two,
// with U+FE0F after each too, and an emoji presentation sequence is never split (a skin tone
// stays with its hand, a joined family together). Asked for as text (U+FE0E) it is a letter
// again, and the row stays whole.
TEST_F(TextEngineRules, EmojiPresentationWrapsAsPictographs)
{
    const struct
    {
        const char* name;
        QString unit; // repeated ten times
        bool wraps;
        int step = 0; // lines start and end at multiples of it: the unit's length unless given
    } rows[] = {
        {"high voltage", u"\u26A1"_qs, true},
        {"check mark button", u"\u2705"_qs, true},
        {"star", u"\u2B50"_qs, true}, // outside the blocks of symbols and dingbats
        {"watch", u"\u231A"_qs, true},
        {"mah-jong tile", u"\U0001F004"_qs, true},
        {"high voltage, emoji selector", u"\u26A1\uFE0F"_qs, true},
        {"mixed", u"\u26A1\u2705"_qs, true, 1},
        {"hand with a skin tone", u"\u270A\U0001F3FD"_qs, true},
        {"thumb with a skin tone", u"\U0001F44D\U0001F3FD"_qs, true},
        {"family", u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs, true},
        {"high voltage as text", u"\u26A1\uFE0E"_qs, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString text = row.unit.repeated(10);
        std::vector<text::TextLine> lines;
        engine.breakLines(text, 1, lines);
        if (!row.wraps) {
            EXPECT_EQ(lines.size(), 1u) << units(text);
            continue;
        }
        // At width 1 most lines are one unit each, and none splits one.
        EXPECT_GE(lines.size(), 5u) << units(text);
        const qsizetype step = row.step > 0 ? row.step : row.unit.size();
        for (const text::TextLine& line : lines) {
            EXPECT_EQ(line.start % step, 0) << units(text.mid(line.start, line.length));
            EXPECT_EQ(line.length % step, 0) << units(text.mid(line.start, line.length));
        }
    }
    // Between letters the emoji breaks as an ideograph does, where a check mark (a letter to
    // Unicode, and no emoji) keeps the word whole.
    EXPECT_EQ(engine.measure(u"a\u26A1b"_qs, 1).lines, 3);
    EXPECT_EQ(engine.measure(u"a\u2713b"_qs, 1).lines, 1);
}

} // namespace
