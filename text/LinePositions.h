#pragma once

#include "text/LineRenderer.h"
#include "text/TextLine.h"

#include <QStringView>

#include <climits>
#include <cstdint>
#include <memory>
#include <utility>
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
// They come from what the line is drawn with (see LineRenderer). A line drawn from the tables of
// advances is drawn glyph after glyph at the sums of the advances it was measured from, and its
// boundaries are those sums. A line drawn in pieces takes the boundaries of each piece from Qt's
// layout of that piece, the one its glyphs come from, where the piece stands in the line; a
// line drawn whole takes them from Qt's layout of the line, or, where directions mix, of its
// paragraph (see ParagraphBidi), from the line's own line of it.
class LinePositions
{
public:
    // reach: only what stands up to that many pixels from the line's left end is wanted; a line
    // drawn from the tables is then taken no further than its first characters that reach past
    // there (end() says how far), so that a long unbroken word costs what is shown of it.
    LinePositions(const TextEngine& engine, QStringView text, const TextLine& line, int reach = INT_MAX);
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
    // The stretches [left, right) of x that the characters [from, to) cover on the line, left to
    // right, touching stretches joined: one where the line is set in one direction, several
    // where a range crosses runs of both (as Qt's layout of the line highlights them).
    std::vector<std::pair<qreal, qreal>> stretches(qsizetype from, qsizetype to) const;

private:
    qsizetype shownBefore(qsizetype at) const;
    qsizetype positionOfShown(qsizetype shown) const;
    // The piece of a line drawn in pieces that holds the unit at `at` (the last one for the
    // line's end).
    const LineRenderer::Piece& pieceAt(qsizetype at) const;
    // The x of the boundary at `at` within a piece of a line drawn in pieces.
    qreal x(qsizetype at, const LineRenderer::Piece& piece) const;

    qsizetype FStart = 0;
    // For each position from start to end: how many of the line's units before it show.
    std::vector<qsizetype> FShownBefore;
    // A line drawn without shaping: the x of each shown boundary, in 1/64 pixel.
    std::vector<std::int64_t> FSums;
    // A line drawn in pieces: its pieces, in the text's order.
    std::vector<LineRenderer::Piece> FPieces;
    bool FReversed = false;
    // A line drawn whole: Qt's layout of its shown text or of its paragraph, as drawn, the
    // line's own line of it, and where its first shown unit stands in the layout's text.
    std::shared_ptr<const QTextLayout> FLayout;
    int FLayoutLine = 0;
    int FLayoutStart = 0;
};

} // namespace text
