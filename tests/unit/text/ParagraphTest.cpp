// A text's hard lines: each line break ends one, CR-LF and LF-CR are one break, and a break at
// the very end adds no empty line.

#include "text/Paragraph.h"

#include <QString>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using text::Paragraph;

namespace {

using Spans = std::vector<std::pair<qsizetype, qsizetype>>;

// Collects each hard line as a (begin, end) pair of offsets into s, in the order forEachHardLine
// reports them; end stops before the break, and begin comes after it.
Spans hardLines(const QString& s)
{
    Spans spans;
    Paragraph::forEachHardLine(s, [&](qsizetype begin, qsizetype end) { spans.emplace_back(begin, end); });
    return spans;
}

// For example, in "a\r\nb" the first line is (0, 1), the CR-LF at 1–2 is one break, and the next
// line is (3, 4). Offsets count UTF-16 units, so the Cyrillic line ends at 3 and the Han line
// begins at 5.
TEST(Paragraph, HardLinesEndAtEachLineBreak)
{
    const struct
    {
        const char* name;
        QString text;
        Spans lines;
    } cases[] = {
        {"empty text: one empty line", u""_qs, {{0, 0}}},
        {"no break", u"ab"_qs, {{0, 2}}},
        {"LF", u"a\nb"_qs, {{0, 1}, {2, 3}}},
        {"CR", u"a\rb"_qs, {{0, 1}, {2, 3}}},
        {"CR-LF is one break", u"a\r\nb"_qs, {{0, 1}, {3, 4}}},
        {"LF-CR is one break", u"a\n\rb"_qs, {{0, 1}, {3, 4}}},
        {"CR-CR are two", u"a\r\rb"_qs, {{0, 1}, {2, 2}, {3, 4}}},
        {"LF-LF are two", u"a\n\nb"_qs, {{0, 1}, {2, 2}, {3, 4}}},
        {"a break at the end adds no line", u"a\n"_qs, {{0, 1}}},
        {"CR-LF at the end adds no line", u"a\r\n"_qs, {{0, 1}}},
        {"a break alone", u"\n"_qs, {{0, 0}}},
        {"two breaks at the end add one", u"a\n\n"_qs, {{0, 1}, {2, 2}}},
        {"two CR-LF alone", u"\r\n\r\n"_qs, {{0, 0}, {2, 2}}},
        {"Cyrillic and Han around a break", u"\u043C\u0438\u0440\r\n\u4E16\u754C"_qs, {{0, 3}, {5, 7}}},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ goes on past a failure, so the trace names which case failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hardLines(c.text), c.lines);
    }
}

} // namespace
