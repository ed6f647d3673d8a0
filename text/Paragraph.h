#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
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
// or again (a repaint) neither finds nor measures anything again.
class Paragraph
{
public:
    explicit Paragraph(QStringView text) : FText(text.toString()) {}

    QStringView text() const { return FText; }

    std::vector<HardLine> lines;
    std::vector<std::uint32_t> breaks;
    std::vector<std::int64_t> upTo; // by position, sized when a first break is found

private:
    QString FText;
};

} // namespace text
