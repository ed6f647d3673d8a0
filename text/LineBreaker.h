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

// A line whose characters take no context from what stands before it: it is as wide as the
// difference of the sums at its ends, from its very start.
struct LineAlwaysAlone
{
    static bool startsAlone(qsizetype) { return true; }
    static bool settled() { return true; }
    int operator()(qsizetype, qsizetype) const { return 0; }
    static std::int64_t fixedSum() { return 0; }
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
    // at its ends (see fill below).
    template <typename EmitLine>
    static void fill(const BreakSums& sums, int maxWidth, EmitLine& emitLine)
    {
        LineAlwaysAlone alone;
        fill(sums, maxWidth, alone, emitLine);
    }

    // Fills the lines of a hard line: a line ends at its last break that fits; a run with no
    // break that fits, wider than maxWidth, takes a line of its own up to the first break after
    // it; the rest of the hard line is the last line once it fits or cannot break.
    // emitLine(start, end, width in pixels) receives each line; a space at the very end adds no
    // empty line.
    //
    // A line whose leading characters take their context from the line itself (see
    // TextEngine) is measured by `alone`, laid out on its own: alone.startsAlone(start) says
    // whether the line measures as the hard line does from its very start; otherwise
    // alone(start, b) is its width in pixels up to b, asked for growing b, alone.fixedSum() that
    // width in 1/64 pixel, and once alone.settled() the line grows as the hard line does, by the
    // differences of the sums. Until then a line's width may shrink as it grows, so breaks are
    // offered one after the other; from there on the last break that fits is found by halving.
    template <typename Alone, typename EmitLine>
    static void fill(const BreakSums& sums, int maxWidth, Alone& alone, EmitLine& emitLine)
    {
        qsizetype start = sums.begin;
        std::size_t next = 0; // the first break after start
        for (;;) {
            while (next < sums.count && qsizetype(sums.breaks[next]) <= start)
                ++next;
            Best best;
            bool overflow = false;
            // Once settled, the line's width up to a place p is upTo[p] - base.
            bool settled = alone.startsAlone(start);
            std::int64_t base = sums.upTo[start];
            std::size_t k = next;
            for (; !settled && k < sums.count; ++k) {
                if ((overflow = best.fullAfter(k, alone(start, sums.breaks[k]), maxWidth)))
                    break;
                if (alone.settled()) {
                    settled = true;
                    base = sums.upTo[sums.breaks[k]] - alone.fixedSum();
                    ++k;
                    break;
                }
            }
            int endWidth = -1;
            if (settled && !overflow) {
                const std::size_t tooWide = firstTooWide(sums, k, base, maxWidth);
                // The last break that fits, or the first one alone where none does.
                if (tooWide > k)
                    best.fullAfter(tooWide - 1, widthAt(sums, tooWide - 1, base), maxWidth);
                else if (!best.found && tooWide < sums.count)
                    best.fullAfter(tooWide, widthAt(sums, tooWide, base), maxWidth);
                overflow = tooWide < sums.count;
                if (!overflow)
                    endWidth = pixelsFromFixed(sums.upTo[sums.end] - base);
            } else if (!overflow) {
                endWidth = alone(start, sums.end);
            }
            if (!overflow && (endWidth <= maxWidth || !best.found)) {
                emitLine(start, sums.end, endWidth);
                return;
            }
            const qsizetype at = sums.breaks[best.index];
            emitLine(start, at, best.width);
            start = sums.resumeAt(best.index);
            if (start >= sums.end)
                return; // the space at the break was the last character
        }
    }

private:
    static int widthAt(const BreakSums& sums, std::size_t i, std::int64_t base)
    {
        return pixelsFromFixed(sums.upTo[sums.breaks[i]] - base);
    }

    // The best break of a line being filled, break after break.
    struct Best
    {
        std::size_t index = 0;
        int width = 0;
        bool found = false;

        // Offers the next break, at which the line is w pixels wide: it becomes the best one
        // unless an earlier one fits and it does not. Whether the line is full: no later break
        // can be taken.
        bool fullAfter(std::size_t candidate, int w, int maxWidth)
        {
            if (w > maxWidth && found)
                return true;
            index = candidate;
            width = w;
            found = true;
            return w > maxWidth; // the first run alone is too wide: it takes its own line
        }
    };
};

} // namespace text
