// The line breaker over running sums of fixed advances, with no font: greedy filling, a run
// wider than the width on a line of its own, spaces at breaks, widths rounded up to whole
// pixels, and the same lines as a plain greedy filling over many random texts and widths.

#include "text/LineBreaker.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using text::BreakSums;
using text::LineBreaker;

namespace {

// Advances in 1/64 pixel: letters 10 px, 'i' a little over 3 px, 'W' 15.5 px, spaces 5 px.
std::int64_t advance(QChar c)
{
    switch (c.unicode()) {
    case u' ': return 5 * 64;
    case u'i': return 3 * 64 + 1;
    case u'W': return 15 * 64 + 32;
    default: return 10 * 64;
    }
}

// A hard line whose breaks are its spaces, and its sums by position.
struct FixedLine
{
    explicit FixedLine(const QString& s) : text(s), upTo(std::size_t(s.size()) + 1)
    {
        for (qsizetype i = 0; i < s.size(); ++i) {
            upTo[std::size_t(i) + 1] = upTo[std::size_t(i)] + advance(s[i]);
            if (s[i] == u' ')
                breaks.push_back(std::uint32_t(i));
        }
    }
    BreakSums sums() const { return BreakSums{text, 0, text.size(), breaks.data(), breaks.size(), upTo.data()}; }

    QString text;
    std::vector<std::uint32_t> breaks;
    std::vector<std::int64_t> upTo;
};

struct Line
{
    QString text;
    int width;
    bool operator==(const Line&) const = default;
};

void PrintTo(const Line& line, std::ostream* os) { *os << '"' << line.text.toStdString() << "\" " << line.width; }

std::vector<Line> breakLines(const FixedLine& line, int maxWidth)
{
    std::vector<Line> lines;
    auto onLine = [&](qsizetype start, qsizetype end, int width) {
        lines.push_back({line.text.mid(start, end - start), width});
    };
    LineBreaker::fill(line.sums(), maxWidth, onLine);
    return lines;
}

TEST(LineBreaker, FillsGreedilyOverFixedAdvances)
{
    const struct
    {
        const char* name;
        QString text;
        int width;
        std::vector<Line> lines;
    } cases[] = {
        {"all on one line", u"aa bb cc"_qs, 70, {{u"aa bb cc"_qs, 70}}},
        {"as much as fits", u"aa bb cc"_qs, 69, {{u"aa bb"_qs, 45}, {u"cc"_qs, 20}}},
        {"exactly full", u"aa bb cc dd"_qs, 45, {{u"aa bb"_qs, 45}, {u"cc dd"_qs, 45}}},
        {"one word a line", u"aa bb cc"_qs, 20, {{u"aa"_qs, 20}, {u"bb"_qs, 20}, {u"cc"_qs, 20}}},
        {"a run wider than the width takes its own line", u"aa bbbbbbbb cc dd"_qs, 45,
         {{u"aa"_qs, 20}, {u"bbbbbbbb"_qs, 80}, {u"cc dd"_qs, 45}}},
        {"the first run too wide", u"bbbbbbbb cc"_qs, 30, {{u"bbbbbbbb"_qs, 80}, {u"cc"_qs, 20}}},
        {"no break at all", u"bbbbbbbb"_qs, 10, {{u"bbbbbbbb"_qs, 80}}},
        {"the last run too wide", u"aa bbbbbbbb"_qs, 30, {{u"aa"_qs, 20}, {u"bbbbbbbb"_qs, 80}}},
        {"the space at a break belongs to neither line", u"aa bb"_qs, 20, {{u"aa"_qs, 20}, {u"bb"_qs, 20}}},
        {"further spaces start the next line", u"aa   bb"_qs, 20, {{u"aa"_qs, 20}, {u" "_qs, 5}, {u"bb"_qs, 20}}},
        {"further spaces that fit stay on it", u"aa   bb"_qs, 30, {{u"aa  "_qs, 30}, {u"bb"_qs, 20}}},
        {"a space at the end adds no line", u"aa bb "_qs, 20, {{u"aa"_qs, 20}, {u"bb"_qs, 20}}},
        {"a space at the end of a line that fits", u"aa "_qs, 25, {{u"aa "_qs, 25}}},
        {"a space at the end where it does not fit", u"aa "_qs, 24, {{u"aa"_qs, 20}}},
        {"widths rounded up to whole pixels", u"iii iii"_qs, 9, {{u"iii"_qs, 10}, {u"iii"_qs, 10}}},
        {"rounded widths that fit", u"iii iii"_qs, 10, {{u"iii"_qs, 10}, {u"iii"_qs, 10}}},
        {"halves add up", u"W W W"_qs, 41, {{u"W W"_qs, 36}, {u"W"_qs, 16}}},
        {"width zero", u"a b"_qs, 0, {{u"a"_qs, 10}, {u"b"_qs, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(breakLines(FixedLine(c.text), c.width), c.lines);
    }
}

// The halving finds what trying each break in turn finds.
TEST(LineBreaker, SameLinesAsTryingEveryBreak)
{
    std::mt19937 random(20240611);
    const QString letters = u"abiW"_qs;
    for (int round = 0; round < 2000; ++round) {
        QString s;
        const int length = std::uniform_int_distribution<int>(1, 120)(random);
        for (int i = 0; i < length; ++i)
            s += std::uniform_int_distribution<int>(0, 4)(random) == 0 ? QChar(u' ') : letters[random() % 4];
        const FixedLine line(s);
        const int width = std::uniform_int_distribution<int>(0, 200)(random);
        // Plain greedy filling: breaks tried one after the other.
        std::vector<Line> expected;
        qsizetype start = 0;
        for (;;) {
            qsizetype best = -1;
            int bestWidth = 0;
            bool overflow = false;
            for (std::uint32_t at : line.breaks) {
                if (qsizetype(at) <= start)
                    continue;
                const int w = text::pixelsFromFixed(line.upTo[at] - line.upTo[std::size_t(start)]);
                if (w > width && best >= 0) {
                    overflow = true;
                    break;
                }
                best = at;
                bestWidth = w;
                if (w > width) {
                    overflow = true;
                    break;
                }
            }
            const int whole = text::pixelsFromFixed(line.upTo.back() - line.upTo[std::size_t(start)]);
            if (!overflow && (whole <= width || best < 0)) {
                expected.push_back({s.mid(start), whole});
                break;
            }
            expected.push_back({s.mid(start, best - start), bestWidth});
            start = best + 1;
            if (start >= s.size())
                break;
        }
        ASSERT_EQ(breakLines(line, width), expected) << '"' << s.toStdString() << "\" at width " << width;
    }
}

} // namespace
