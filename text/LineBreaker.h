#pragma once

#include <QStringView>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace text {

// A width in 1/64 pixel rounded up to whole pixels, as the widths of lines are given.
constexpr int pixelsFromFixed(std::int64_t fixed)
{
    return static_cast<int>(std::min<std::int64_t>((fixed + 63) >> 6, INT_MAX));
}

// One hard line of a text as lines are filled from it: where a line may end, breaks[0, count)
// (positions in text, in order; a line that ends at a space resumes after it, the space
// belonging to neither line), and upTo[p], the width in 1/64 pixel from the hard line's start up
// to each place p where a line may start or end (its start and end, and each break's end and
// resumption). The widths do not depend on the width lines are filled to.
struct BreakSums
{
    QStringView text;
    qsizetype begin = 0;
    qsizetype end = 0;
    const std::uint32_t* breaks = nullptr;
    std::size_t count = 0;
    const std::int64_t* upTo = nullptr;

    qsizetype resumeAt(std::size_t i) const
    {
        const qsizetype at = breaks[i];
        return text[at] == u' ' ? at + 1 : at;
    }
};

// Greedy filling of lines over running sums of advances: each line takes as much as fits.
class LineBreaker
{
public:
    // The first break from `from` on at which a line whose width up to a place p is
    // upTo[p] - base is wider than maxWidth, or sums.count where there is none. The sums grow
    // along the line, so it is found by halving.
    static std::size_t firstTooWide(const BreakSums& sums, std::size_t from, std::int64_t base, int maxWidth)
    {
        std::size_t low = from;
        std::size_t high = sums.count;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (pixelsFromFixed(sums.upTo[sums.breaks[middle]] - base) > maxWidth)
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }

    // Fills the lines of a hard line each of whose lines is as wide as the difference of the sums
    // at its ends: a line ends at its last break that fits; a run with no break that fits, wider
    // than maxWidth, takes a line of its own up to the first break after it; the rest of the hard
    // line is the last line once it fits or cannot break. emitLine(start, end, width in pixels)
    // receives each line; a space at the very end adds no empty line.
    template <typename EmitLine>
    static void fill(const BreakSums& sums, int maxWidth, EmitLine& emitLine)
    {
        qsizetype start = sums.begin;
        std::size_t next = 0; // the first break after start
        for (;;) {
            while (next < sums.count && qsizetype(sums.breaks[next]) <= start)
                ++next;
            const std::int64_t base = sums.upTo[start];
            const std::size_t tooWide = firstTooWide(sums, next, base, maxWidth);
            if (tooWide == sums.count) {
                const int whole = pixelsFromFixed(sums.upTo[sums.end] - base);
                if (whole <= maxWidth || tooWide == next) {
                    emitLine(start, sums.end, whole);
                    return;
                }
            }
            // The last break that fits, or the first one alone where none does.
            const std::size_t chosen = tooWide > next ? tooWide - 1 : next;
            const qsizetype at = sums.breaks[chosen];
            emitLine(start, at, pixelsFromFixed(sums.upTo[at] - base));
            start = sums.resumeAt(chosen);
            if (start >= sums.end)
                return; // the space at the break was the last character
        }
    }
};

} // namespace text
