#include "text/LinePositions.h"

#include "text/TextEngine.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace text {

LinePositions::LinePositions(const TextEngine& engine, QStringView text, const TextLine& line) : FStart(line.start)
{
    const QStringView run = text.sliced(line.start, line.length);
    FShownBefore.reserve(std::size_t(run.size()) + 1);
    qsizetype shown = 0;
    for (QChar c : run) {
        FShownBefore.push_back(shown);
        shown += !CharClass::isInvisible(c.unicode());
    }
    FShownBefore.push_back(shown);

    const bool rightToLeft = text.isRightToLeft();
    const LineRenderer::Route route = LineRenderer::routeOf(text, line, engine.drawsFromTables(text), rightToLeft);
    if (route == LineRenderer::Route::Table) {
        FSums = engine.FRenderer.tableSums(text, line);
        return;
    }
    LineRenderer::ShapedLine shaped = engine.FRenderer.shape(text, line, route, rightToLeft, 1.0);
    FPieces = std::move(shaped.pieces);
    FReversed = route == LineRenderer::Route::ReversedPieces;
    FLayout = std::move(shaped.layout);
    FLayoutLine = shaped.line;
    FLayoutStart = shaped.start;
}
LinePositions::~LinePositions() = default;
LinePositions::LinePositions(LinePositions&&) noexcept = default;
LinePositions& LinePositions::operator=(LinePositions&&) noexcept = default;

qsizetype LinePositions::shownBefore(qsizetype at) const
{
    const qsizetype i = std::clamp<qsizetype>(at - FStart, 0, qsizetype(FShownBefore.size()) - 1);
    return FShownBefore[std::size_t(i)];
}

qsizetype LinePositions::positionOfShown(qsizetype shown) const
{
    // The first position with that many shown units before it.
    const auto it = std::lower_bound(FShownBefore.begin(), FShownBefore.end(), shown);
    return FStart + (it - FShownBefore.begin());
}

const LineRenderer::Piece& LinePositions::pieceAt(qsizetype at) const
{
    // The last piece that starts at or before `at`, past pieces of no units.
    auto it = std::upper_bound(FPieces.begin(), FPieces.end(), at,
                               [](qsizetype value, const LineRenderer::Piece& piece) { return value < piece.start; });
    return it == FPieces.begin() ? FPieces.front() : it[-1];
}

qreal LinePositions::x(qsizetype at) const
{
    if (!FPieces.empty()) {
        const qsizetype clamped = std::clamp<qsizetype>(at, FStart, end());
        const LineRenderer::Piece* found = &pieceAt(clamped);
        // Between a space and a word of a line set right to left, the boundary is where the
        // space puts it, as Qt's layout of the line puts a boundary between two runs where the
        // one of the line's own direction has it (the spaces of such a line are of that
        // direction, a number within it is not).
        if (FReversed && clamped == found->start && !found->space && found != &FPieces.front())
            --found;
        return x(clamped, *found);
    }
    const qsizetype shown = shownBefore(at);
    if (FLayout)
    {
        // The line's end is after its last character, as it is in a layout of the line alone:
        // in its paragraph's layout a separator stands there, of the paragraph's direction.
        const QTextLine line = FLayout->lineAt(FLayoutLine);
        if (shown > 0 && shown == FShownBefore.back() && FLayoutStart + int(shown) < line.textStart() + line.textLength()) {
            int last = FLayoutStart + int(shown) - 1;
            return line.cursorToX(&last, QTextLine::Trailing);
        }
        return line.cursorToX(FLayoutStart + int(shown));
    }
    return qreal(FSums[std::size_t(shown)]) / 64;
}

qreal LinePositions::x(qsizetype at, const LineRenderer::Piece& piece) const
{
    const Shaper::Glyphs& glyphs = *piece.glyphs;
    const int position = glyphs.positionOf[std::size_t(std::min(at - piece.start, piece.length))];
    return qreal(piece.x) / 64 + glyphs.layout->lineAt(0).cursorToX(position) - glyphs.left;
}

qsizetype LinePositions::boundaryAt(qreal x) const
{
    if (!FPieces.empty()) {
        // The piece that x falls in, or the nearest one: pieces stand side by side, in the
        // text's order left to right, in the reverse order right to left.
        const LineRenderer::Piece* best = &FPieces.front();
        qreal bestDistance = -1;
        for (const LineRenderer::Piece& piece : FPieces) {
            const qreal left = qreal(piece.x) / 64;
            const qreal right = qreal(piece.x + piece.advance) / 64;
            const qreal distance = x < left ? left - x : x > right ? x - right : 0;
            if (bestDistance < 0 || distance < bestDistance) {
                best = &piece;
                bestDistance = distance;
            }
        }
        const Shaper::Glyphs& glyphs = *best->glyphs;
        const int position = glyphs.layout->lineAt(0).xToCursor(x - qreal(best->x) / 64 + glyphs.left,
                                                                 QTextLine::CursorBetweenCharacters);
        // The first unit of the piece that stands at that position of its layout.
        const auto it = std::lower_bound(glyphs.positionOf.begin(), glyphs.positionOf.end(), position);
        const qsizetype k = std::min<qsizetype>(it - glyphs.positionOf.begin(), best->length);
        return positionOfShown(shownBefore(best->start + k));
    }
    if (FLayout)
    {
        const QTextLine line = FLayout->lineAt(FLayoutLine);
        const int shown = line.xToCursor(x, QTextLine::CursorBetweenCharacters) - FLayoutStart;
        return positionOfShown(std::clamp<qsizetype>(shown, 0, FShownBefore.back()));
    }
    // The sums grow along the line: the nearest of the two around x, the earlier one of two
    // equally near.
    const qreal fixed = x * 64;
    const auto after = std::lower_bound(FSums.begin(), FSums.end(), fixed,
                                        [](std::int64_t sum, qreal value) { return qreal(sum) < value; });
    if (after == FSums.end())
        return positionOfShown(qsizetype(FSums.size()) - 1);
    qsizetype shown = after - FSums.begin();
    if (shown > 0 && fixed - qreal(after[-1]) <= qreal(*after) - fixed)
        --shown;
    return positionOfShown(shown);
}

} // namespace text
