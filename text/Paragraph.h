#pragma once

#include "text/LineHeights.h"
#include "text/TextLine.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace text {

// One hard line of a text as its lines are filled: how its widths are measured, and what of it
// is known so far. What is known does not depend on the width lines are filled to.
struct HardLine
{
    enum Kind : std::uint8_t {
        Latin,  // from the Latin table alone: no character takes a context
        Table,  // simple characters, from the tables of advances by script
        Shaped, // shaped piece by piece
    };
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    // Its breaks, once found: breaks[firstBreak, firstBreak + breakCount) of its paragraph.
    std::uint32_t firstBreak = 0;
    std::uint32_t breakCount = 0;
    // Its width as one line in pixels, or -1 until it is measured.
    std::int32_t wholeWidth = -1;
    Kind kind = Latin;
    // A script written without spaces is in it: lines may also break next to its characters.
    bool spaceless = false;
    bool breaksFound = false;
};

// A text as its lines are filled from it, whatever the width: its hard lines, where a line may
// end in each (positions in the text, in order within a hard line), and upTo[p], the width in
// 1/64 pixel from its hard line's start up to each place p where a line may start or end. A
// hard line's breaks and sums are found the first time a width needs them: one that fits its
// width whole needs none. Kept for long texts, so that breaking one at another width (a resize)
// neither finds nor measures anything again.
class Paragraph
{
public:
    explicit Paragraph(QStringView text) : FText(text.toString()) {}

    QStringView text() const { return FText; }

    // Calls onHardLine(begin, end) for each hard line [begin, end) of text, in order. CR, LF,
    // CR-LF and LF-CR each end a line (CR-CR and LF-LF are two); a line break at the very end
    // adds no empty line; an empty text is one empty line.
    template <typename OnHardLine>
    static void forEachHardLine(QStringView text, OnHardLine&& onHardLine)
    {
        auto isLineBreak = [](char16_t c) { return c == u'\r' || c == u'\n'; };
        const qsizetype n = text.size();
        qsizetype start = 0;
        qsizetype i = 0;
        while (i < n) {
            const char16_t c = text[i].unicode();
            if (!isLineBreak(c)) {
                ++i;
                continue;
            }
            onHardLine(start, i);
            qsizetype next = i + 1;
            if (next < n && isLineBreak(text[next].unicode()) && text[next].unicode() != c)
                ++next;
            i = start = next;
            if (start == n)
                return;
        }
        onHardLine(start, n);
    }

    std::vector<HardLine> hardLines;
    std::vector<std::uint32_t> breaks;
    std::vector<std::int64_t> upTo; // by position, sized when a first break is found

    // The widths of a line laid out alone (see LineBreaker) from a start where its script is not
    // settled, up to each place the breaker asked for from there (the breaks after the start, in
    // order, then the hard line's end), in 1/64 pixel, and whether the line had settled there.
    // Kept as the breaker meets such starts, at most kLeadSteps of them each: they do not depend
    // on the width, and shaping what a line starts with in a context of its own costs more than
    // looking them up.
    struct LeadStep
    {
        std::uint32_t at = 0;
        bool settled = false;
        std::int64_t width = 0;
    };
    struct Lead
    {
        std::uint32_t first = 0; // its steps are leadSteps[first, first + count)
        std::uint32_t count = 0;
    };
    static constexpr std::uint32_t kLeadSteps = 8;
    std::unordered_map<std::uint32_t, Lead> leads;
    std::vector<LeadStep> leadSteps;

    // The lines it was broken into last, at brokenWidth (-1: none yet), so that drawing it again
    // (a repaint, a scroll) or drawing it just after measuring it does not break it again.
    int brokenWidth = -1;
    std::vector<TextLine> broken;
    // What its pieces said about the height of the lines they were in, whatever the width.
    LineHeights::Kept heights;

private:
    QString FText;
};

} // namespace text
