// The line breaker over running sums of fixed advances, with no font: greedy filling, a run
// wider than the width on a line of its own, spaces at breaks, widths rounded up to whole
// pixels, and the same lines as a plain greedy filling over many random texts and widths; and
// lines whose leading characters take their context from the line itself, measured alone until
// it is settled, against lines each measured on its own from scratch.

#include "text/LineBreaker.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using text::BreakSums;
using text::LineBreaker;

namespace {

// A text of 1 to longest characters of letters, about one in spaceOdds of them a space.
QString randomText(std::mt19937& random, const QString& letters, int longest, int spaceOdds)
{
    QString s;
    const int length = std::uniform_int_distribution<int>(1, longest)(random);
    for (int i = 0; i < length; ++i) {
        const bool space = std::uniform_int_distribution<int>(0, spaceOdds - 1)(random) == 0;
        s += space ? QChar(u' ') : letters[int(random() % unsigned(letters.size()))];
    }
    return s;
}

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
    for (int round = 0; round < 2000; ++round) {
        const QString s = randomText(random, u"abiW"_qs, 120, 5);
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

// Fixed advances with a context: 'a' and 'x' are letters of two scripts (10 and 12 px), and a
// digit takes the script of the letter before it in the line, or at the line's start the first
// one after it: 6 px after 'a', 9 px after 'x', 7 px where the line has no letter at all. Spaces
// are 4 px in any script. Within the hard line the sums give each digit the letter before it in
// the hard line, or none, so a line that starts with digits is not the difference of two sums.
enum class Script { None, A, X };

std::int64_t contextAdvance(QChar c, Script script)
{
    switch (c.unicode()) {
    case u'a': return 10 * 64;
    case u'x': return 12 * 64;
    case u' ': return 4 * 64;
    default: return script == Script::A ? 6 * 64 : script == Script::X ? 9 * 64 + 16 : 7 * 64;
    }
}

Script scriptOf(QChar c) { return c == u'a' ? Script::A : c == u'x' ? Script::X : Script::None; }

// The width in 1/64 pixel of text[a, b) laid out on its own, straight from the rule.
std::int64_t aloneWidth(const QString& text, qsizetype a, qsizetype b)
{
    Script first = Script::None;
    for (qsizetype i = a; i < b && first == Script::None; ++i)
        first = scriptOf(text[i]);
    std::int64_t sum = 0;
    Script script = first;
    for (qsizetype i = a; i < b; ++i) {
        if (scriptOf(text[i]) != Script::None)
            script = scriptOf(text[i]);
        sum += contextAdvance(text[i], script);
    }
    return sum;
}

// The breaker's measure of a line laid out alone: grows one call after another, as the breaker
// asks, and is settled once it has met a letter.
class ContextAlone
{
public:
    explicit ContextAlone(const QString& text) : FText(text) {}
    bool startsAlone(qsizetype a) const { return scriptOf(FText[a]) != Script::None; }
    int operator()(qsizetype a, qsizetype b)
    {
        FSum = aloneWidth(FText, a, b);
        FSettled = false;
        for (qsizetype i = a; i < b; ++i)
            FSettled |= scriptOf(FText[i]) != Script::None;
        return text::pixelsFromFixed(FSum);
    }
    bool settled() const { return FSettled; }
    std::int64_t fixedSum() const { return FSum; }

private:
    const QString& FText;
    std::int64_t FSum = 0;
    bool FSettled = false;
};

struct ContextLine
{
    explicit ContextLine(const QString& s) : text(s), upTo(std::size_t(s.size()) + 1)
    {
        Script script = Script::None;
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (scriptOf(s[i]) != Script::None)
                script = scriptOf(s[i]);
            upTo[std::size_t(i) + 1] = upTo[std::size_t(i)] + contextAdvance(s[i], script);
            if (s[i] == u' ')
                breaks.push_back(std::uint32_t(i));
        }
    }

    std::vector<Line> broken(int maxWidth) const
    {
        std::vector<Line> lines;
        auto onLine = [&](qsizetype start, qsizetype end, int width) {
            lines.push_back({text.mid(start, end - start), width});
        };
        ContextAlone alone(text);
        LineBreaker::fill(BreakSums{text, 0, text.size(), breaks.data(), breaks.size(), upTo.data()}, maxWidth, alone,
                          onLine);
        return lines;
    }

    // Greedy filling with every candidate line measured on its own.
    std::vector<Line> expected(int maxWidth) const
    {
        std::vector<Line> lines;
        qsizetype start = 0;
        for (;;) {
            qsizetype best = -1;
            int bestWidth = 0;
            bool overflow = false;
            for (std::uint32_t at : breaks) {
                if (qsizetype(at) <= start)
                    continue;
                const int w = text::pixelsFromFixed(aloneWidth(text, start, at));
                if (w > maxWidth && best >= 0) {
                    overflow = true;
                    break;
                }
                best = at;
                bestWidth = w;
                if (w > maxWidth) {
                    overflow = true;
                    break;
                }
            }
            const int whole = text::pixelsFromFixed(aloneWidth(text, start, text.size()));
            if (!overflow && (whole <= maxWidth || best < 0)) {
                lines.push_back({text.mid(start), whole});
                return lines;
            }
            lines.push_back({text.mid(start, best - start), bestWidth});
            start = best + 1;
            if (start >= text.size())
                return lines;
        }
    }

    QString text;
    std::vector<std::uint32_t> breaks;
    std::vector<std::int64_t> upTo;
};

TEST(LineBreaker, LinesThatStartWithoutContextAreMeasuredAlone)
{
    const struct
    {
        const char* name;
        QString text;
        int width;
        std::vector<Line> lines;
    } cases[] = {
        // "11 a" after 'x': within the hard line the digits are 9.25 px, alone 6 px.
        {"digits take the letter after them", u"x 11 a"_qs, 26, {{u"x"_qs, 12}, {u"11 a"_qs, 26}}},
        {"a line that starts with a letter", u"x 11 a"_qs, 35, {{u"x 11"_qs, 35}, {u"a"_qs, 10}}},
        // Digits with no letter after them in the line keep 7 px, not the 9.25 of the hard line.
        {"digits with no letter", u"x 11 11"_qs, 14, {{u"x"_qs, 12}, {u"11"_qs, 14}, {u"11"_qs, 14}}},
        {"digits at the hard line's start", u"11 a"_qs, 26, {{u"11 a"_qs, 26}}},
        {"a letter later in the line settles it", u"a 1 1 x"_qs, 26, {{u"a 1"_qs, 20}, {u"1 x"_qs, 26}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ContextLine line(c.text);
        EXPECT_EQ(line.expected(c.width), c.lines) << "the case itself is wrong";
        EXPECT_EQ(line.broken(c.width), c.lines);
    }
}

// Halving from where a line settles finds what measuring every candidate line alone finds.
TEST(LineBreaker, SameLinesAsMeasuringEveryLineAlone)
{
    std::mt19937 random(777);
    for (int round = 0; round < 3000; ++round) {
        const QString s = randomText(random, u"ax1"_qs, 60, 4);
        const ContextLine line(s);
        const int width = std::uniform_int_distribution<int>(0, 150)(random);
        ASSERT_EQ(line.broken(width), line.expected(width)) << '"' << s.toStdString() << "\" at width " << width;
    }
}

} // namespace
