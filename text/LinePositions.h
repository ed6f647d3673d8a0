#pragma once

#include "text/TextLine.h"

#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

class QTextLayout;

namespace text {

class TextEngine;

// Where the character boundaries of one line of a text stand as DrawTextW draws the line, in
// pixels from the line's left end, and which boundary is nearest to a point of it: for a caret,
// a selection, hit testing. Positions are in the text's UTF-16 units, from line.start to
// line.start + line.length; characters that show nothing (see CharClass) take no room, so the
// boundaries on either side of them stand at the same x.
//
// They come from what the line is drawn with. A line of a text drawn without shaping (simple
// characters, left to right: TextEngine::fontFor gives TextEngine::font()) is drawn glyph after
// glyph at the sums of the advances it was measured from, and its boundaries are those sums. Any
// other line is drawn from Qt's layout of it in TextEngine::shapedFont(), set in the direction of
// the text's first strong character (ShapedLineCache::layOut), and its boundaries are the ones
// that layout gives, in both directions and where they mix.
class LinePositions
{
public:
    LinePositions(const TextEngine& engine, QStringView text, const TextLine& line);
    ~LinePositions();
    LinePositions(LinePositions&&) noexcept;
    LinePositions& operator=(LinePositions&&) noexcept;

    qsizetype start() const { return FStart; }
    qsizetype end() const { return FStart + qsizetype(FShownBefore.size()) - 1; }

    // The x of the boundary before text[at] (after the line's last character for at == end()),
    // clamped to the line. Left to right it is the left edge of the character at `at`; within a
    // right-to-left run its right edge.
    qreal x(qsizetype at) const;
    // The boundary nearest to x (clamped to the line), the first of equally near ones; where
    // characters that show nothing stand together, the first of them.
    qsizetype boundaryAt(qreal x) const;

private:
    qsizetype shownBefore(qsizetype at) const;
    qsizetype positionOfShown(qsizetype shown) const;

    qsizetype FStart = 0;
    // For each position from start to end: how many of the line's units before it show.
    std::vector<qsizetype> FShownBefore;
    // A line drawn without shaping: the x of each shown boundary, in 1/64 pixel.
    std::vector<std::int64_t> FSums;
    // Any other line: Qt's layout of its shown text, as drawn.
    std::unique_ptr<QTextLayout> FLayout;
};

} // namespace text
