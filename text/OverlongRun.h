#pragma once

#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace text {

// A run with no place to break by the engine's rule that is wider than the widest a line may be
// (the limit: a window's width, where the wrapping width is narrower) is broken so that every
// line fits, rather than run off where nobody can read it. Each line takes as much of the run as
// fits the limit: it ends at the last place Unicode's line-breaking rules allow a break within
// the run (after "/" or "-" in a URL, for instance) that fits, or, where none does, at the last
// boundary of grapheme clusters that fits. No line starts inside a cluster or inside an emoji
// presentation sequence (see EmojiSequence); a cluster wider than the limit on its own takes a
// line of its own. Each line is measured as it is drawn: on its own, from its first character.
class OverlongRun
{
public:
    // Where a run may be cut, in the text's positions, in order, each after the run's start:
    // the boundaries of its clusters (with the run's end, the last one), and those of them where
    // Unicode's rules allow a line break.
    struct Places
    {
        std::vector<std::uint32_t> clusters;
        std::vector<std::uint32_t> breaks;
    };

    // The places of the run [begin, end) of text.
    static void findPlaces(QStringView text, qsizetype begin, qsizetype end, Places& places);

    // Calls emitLine(start, stop, width in pixels) for each line of the run [begin, end) of
    // text, broken to fit limit; widthOf(start, stop) measures a line laid out on its own. The
    // width of a line grows as it takes more of the run, so the last place that fits is found
    // by galloping and then halving over the clusters, measuring a few lines about as long as
    // the one taken.
    template <typename WidthOf, typename EmitLine>
    static void fill(QStringView text, qsizetype begin, qsizetype end, int limit, WidthOf&& widthOf,
                     EmitLine&& emitLine)
    {
        Places places;
        findPlaces(text, begin, end, places);
        const std::vector<std::uint32_t>& clusters = places.clusters;
        const std::vector<std::uint32_t>& breaks = places.breaks;
        std::size_t firstCluster = 0; // the first cluster boundary after the line's start
        std::size_t firstBreak = 0;
        qsizetype start = begin;
        while (start < end) {
            while (firstCluster < clusters.size() && qsizetype(clusters[firstCluster]) <= start)
                ++firstCluster;
            while (firstBreak < breaks.size() && qsizetype(breaks[firstBreak]) <= start)
                ++firstBreak;
            auto fits = [&](std::size_t i) { return widthOf(start, qsizetype(clusters[i])) <= limit; };
            // clusters[firstCluster, tooWide) fit.
            std::size_t good = firstCluster;
            std::size_t bad = clusters.size();
            for (std::size_t step = 1; good < bad; step *= 2) {
                const std::size_t probe = std::min(good + step - 1, bad - 1);
                if (!fits(probe)) {
                    bad = probe;
                    break;
                }
                good = probe + 1;
            }
            while (good < bad) {
                const std::size_t middle = good + (bad - good) / 2;
                if (fits(middle))
                    good = middle + 1;
                else
                    bad = middle;
            }
            const std::size_t tooWide = good;
            if (tooWide == clusters.size()) {
                // The rest of the run fits.
                emitLine(start, end, widthOf(start, end));
                return;
            }
            qsizetype stop;
            if (tooWide == firstCluster) {
                // Not even one cluster fits: it takes a line of its own.
                stop = clusters[firstCluster];
            } else {
                stop = clusters[tooWide - 1];
                // The last place Unicode allows a break that fits, if there is one: the widths
                // grow, so it is the last one up to the last cluster that fits.
                std::size_t lastBreak = firstBreak;
                while (lastBreak < breaks.size() && qsizetype(breaks[lastBreak]) <= stop)
                    ++lastBreak;
                if (lastBreak > firstBreak)
                    stop = breaks[lastBreak - 1];
            }
            emitLine(start, stop, widthOf(start, stop));
            start = stop;
        }
    }
};

} // namespace text
