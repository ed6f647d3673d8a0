#include "text/LinePositions.h"

#include "text/TextEngine.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace text {

LinePositions::LinePositions(const TextEngine& engine, QStringView text, const TextLine& whole, int reach)
    : FStart(whole.start)
{
    const bool rightToLeft = text.isRightToLeft();
    const LineRenderer::Route route = LineRenderer::routeOf(text, whole, engine.drawsFromTables(text), rightToLeft);
    TextLine line = whole;
    if (route == LineRenderer::Route::Table && line.width > reach)
        line.length = engine.FRenderer.lengthReaching(text, line, reach);
    const QStringView run = text.sliced(line.start, line.length);
    FShownBefore.reserve(std::size_t(run.size()) + 1);
    qsizetype shown = 0;
    for (QChar c : run) {
        FShownBefore.push_back(shown);
        shown += !CharClass::isInvisible(c.unicode());
    }
    FShownBefore.push_back(shown);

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
    return qreal(piece.x) / 64 + glyphs.cursorToX(position) - glyphs.left;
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
        const int position =
            glyphs.xToCursor(x - qreal(best->x) / 64 + glyphs.left, QTextLine::CursorBetweenCharacters);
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

namespace {

// The most characters of one layout whose stretches are found character by character.
constexpr int kLongestStretched = 4096;

// The stretches of x that the layout positions [from, to) cover on a line of a layout, for the
// positions [first, last] of it that are the line's own, moved by dx: every edge of every
// character of them, and between two neighbouring edges the character Qt names for their middle.
void addStretches(const QTextLine& line, int first, int last, int from, int to, qreal dx,
                  std::vector<std::pair<qreal, qreal>>& stretches)
{
    if (last - first > kLongestStretched) {
        // Each position Qt is asked for costs as much as the line is long: such a line is taken
        // as set in one direction, one stretch between the range's two ends.
        const qreal x0 = line.cursorToX(from), x1 = line.cursorToX(to);
        if (x0 != x1)
            stretches.emplace_back(dx + std::min(x0, x1), dx + std::max(x0, x1));
        return;
    }
    std::vector<qreal> edges;
    edges.reserve(std::size_t(last - first) * 2 + 2);
    for (int k = first; k <= last; ++k) {
        int leading = k, trailing = k;
        edges.push_back(line.cursorToX(&leading, QTextLine::Leading));
        edges.push_back(line.cursorToX(&trailing, QTextLine::Trailing));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    int previous = -1;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const qreal x0 = edges[i], x1 = edges[i + 1];
        int at = line.xToCursor((x0 + x1) / 2, QTextLine::CursorOnCharacter);
        // Over a glyph of a cluster other than its first (an emoji sequence drawn in pieces), Qt
        // names the end: the stretch belongs to the character before it.
        if (at >= last)
            at = previous;
        previous = at;
        if (at >= from && at < to)
            stretches.emplace_back(dx + x0, dx + x1);
    }
}

} // namespace

std::vector<std::pair<qreal, qreal>> LinePositions::stretches(qsizetype from, qsizetype to) const
{
    std::vector<std::pair<qreal, qreal>> result;
    from = std::max(from, FStart);
    to = std::min(to, end());
    if (from >= to)
        return result;
    if (!FPieces.empty()) {
        for (const LineRenderer::Piece& piece : FPieces) {
            const qsizetype a = std::max(from, piece.start);
            const qsizetype b = std::min(to, piece.start + piece.length);
            if (a >= b)
                continue;
            const Shaper::Glyphs& glyphs = *piece.glyphs;
            const auto positionOf = [&](qsizetype at) { return glyphs.positionOf[std::size_t(at - piece.start)]; };
            addStretches(glyphs.layout->lineAt(0), glyphs.from, glyphs.from + glyphs.length, positionOf(a),
                         positionOf(b), qreal(piece.x) / 64 - glyphs.left, result);
        }
    } else if (FLayout) {
        addStretches(FLayout->lineAt(0), 0, int(shownBefore(end())), int(shownBefore(from)), int(shownBefore(to)), 0,
                     result);
    } else {
        const qreal left = x(from), right = x(to);
        if (left != right)
            result.emplace_back(left, right);
    }
    // Left to right, touching stretches joined.
    std::sort(result.begin(), result.end());
    std::vector<std::pair<qreal, qreal>> joined;
    for (const auto& stretch : result) {
        if (!joined.empty() && joined.back().second >= stretch.first)
            joined.back().second = std::max(joined.back().second, stretch.second);
        else
            joined.push_back(stretch);
    }
    return joined;
}

} // namespace text
