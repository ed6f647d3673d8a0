#include "text/LinePositions.h"

#include "text/ShapedLineCache.h"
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

    if (&engine.fontFor(text) != &engine.font()) {
        FLayout = ShapedLineCache::layOut(engine.shapedFont(), TextEngine::lineText(text, line), text.isRightToLeft());
        return;
    }
    // Drawn unshaped: each glyph at the sum of the advances before it, a character of no script
    // measured in the script before it in the line, or at the line's start in the first one
    // after it, as the line was measured.
    CharClass::Slot script = CharClass::Common;
    for (QChar c : run) {
        const CharClass::Slot own = CharClass::slot(c.unicode());
        if (own != CharClass::Common && !CharClass::isInvisible(c.unicode())) {
            script = own;
            break;
        }
    }
    FSums.reserve(std::size_t(shown) + 1);
    std::int64_t sum = 0;
    FSums.push_back(sum);
    for (QChar c : run) {
        if (CharClass::isInvisible(c.unicode()))
            continue;
        const CharClass::Slot own = CharClass::slot(c.unicode());
        if (own != CharClass::Common)
            script = own;
        FSums.push_back(sum += engine.advance(script, c.unicode()));
    }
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

qreal LinePositions::x(qsizetype at) const
{
    const qsizetype shown = shownBefore(at);
    if (FLayout)
        return FLayout->lineAt(0).cursorToX(int(shown));
    return qreal(FSums[std::size_t(shown)]) / 64;
}

qsizetype LinePositions::boundaryAt(qreal x) const
{
    if (FLayout)
        return positionOfShown(FLayout->lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters));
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
