#include "chat_view/LinePositions.h"

#include "text/CharClass.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

LinePositions::LinePositions(const text::TextEngine& engine, QStringView text, int wrapWidth, const QRect& rect,
                             bool alignRight, int reach)
    : FEngine(engine), FText(text), FRect(rect), FAlignRight(alignRight), FRightToLeft(text.isRightToLeft()),
      FReach(reach)
{
    // The lines drawn: a long text's are remembered by the engine and not broken again.
    FLines = &engine.linesOf(text, wrapWidth, FOwnLines);
    // Lines of the engine's font alone stand one line height apart from the rectangle's top;
    // where a line is taller or ink takes room above the first, each line's top is kept.
    const text::LineHeights& heights = engine.heights();
    const text::TextExtent extent = heights.extentOf(FLines->data(), FLines->size());
    if (extent.height != extent.lines * heights.lineHeight()) {
        FTops.reserve(FLines->size() + 1);
        int top = rect.top() + extent.inkAbove;
        for (const text::TextLine& line : *FLines) {
            FTops.push_back(top);
            top += heights.heightOf(line);
        }
        FTops.push_back(top);
    }
}

LinePositions::~LinePositions() = default;

int LinePositions::lineAt(int y) const
{
    if (!FTops.empty()) {
        // The last line whose top is at or above y.
        const auto after = std::upper_bound(FTops.begin(), FTops.end() - 1, y);
        return std::clamp(static_cast<int>(after - FTops.begin()) - 1, 0, lineCount() - 1);
    }
    const int lineHeight = std::max(FEngine.lineHeight(), 1);
    if (y < FRect.top())
        return 0;
    return std::min((y - FRect.top()) / lineHeight, lineCount() - 1);
}

int LinePositions::lineLeft(int line) const
{
    // As the bubble's text is drawn: against the right edge for the second participant and for
    // right-to-left text, against the left edge otherwise.
    const text::TextLine& l = (*FLines)[std::size_t(line)];
    return FAlignRight || FRightToLeft ? FRect.left() + FRect.width() - l.width : FRect.left();
}

QRect LinePositions::lineBox(int line) const
{
    const int width = (*FLines)[std::size_t(line)].width;
    if (!FTops.empty()) {
        const int top = FTops[std::size_t(line)];
        return QRect(lineLeft(line), top, width, FTops[std::size_t(line) + 1] - top);
    }
    const int lineHeight = FEngine.lineHeight();
    return QRect(lineLeft(line), FRect.top() + line * lineHeight, width, lineHeight);
}

int LinePositions::lineOf(qsizetype offset) const
{
    const auto after = std::upper_bound(FLines->begin(), FLines->end(), offset,
                                        [](qsizetype value, const text::TextLine& l) { return value < l.start; });
    return std::max(0, static_cast<int>(after - FLines->begin()) - 1);
}

const text::LinePositions& LinePositions::positions(int line) const
{
    auto found = FPositions.find(line);
    if (found != FPositions.end())
        return found->second;
    // A line that starts at the left needs its positions only as far as the view shows it (and a
    // line height further, as the engine draws it).
    const int left = lineLeft(line);
    const int reach = FAlignRight || FRightToLeft ? INT_MAX
                                                  : int(std::clamp<std::int64_t>(std::int64_t(FReach) +
                                                                                     FEngine.lineHeight() - left,
                                                                                 0, INT_MAX));
    return FPositions.try_emplace(line, FEngine, FText, (*FLines)[std::size_t(line)], reach).first->second;
}

qsizetype LinePositions::offsetAt(int line, int x) const
{
    // Of the boundaries around characters that show nothing, which all stand at one x, the one
    // after them: the offset of the shown character that follows.
    qsizetype offset = positions(line).boundaryAt(x - lineLeft(line));
    const qsizetype end = positions(line).end();
    while (offset < end && text::CharClass::isInvisible(FText[offset].unicode()))
        ++offset;
    return offset;
}

qreal LinePositions::boundaryX(int line, qsizetype offset) const
{
    return lineLeft(line) + positions(line).x(offset);
}

std::vector<std::pair<qreal, qreal>> LinePositions::stretches(int line, qsizetype from, qsizetype to) const
{
    std::vector<std::pair<qreal, qreal>> result = positions(line).stretches(from, to);
    const qreal left = lineLeft(line);
    for (auto& [a, b] : result) {
        a += left;
        b += left;
    }
    return result;
}

void LinePositions::draw(QPainter& painter, int line) const
{
    const QRect box = lineBox(line);
    // As the engine draws it, as far as the painter's clip reaches (and a line height further,
    // for glyphs that overhang their advance).
    const QRectF visible = painter.hasClipping() ? painter.clipBoundingRect() : QRectF(box);
    const int lineHeight = FEngine.lineHeight();
    const text::TextLine& drawn = (*FLines)[std::size_t(line)];
    FEngine.drawLine(painter, QPoint(box.left(), box.top() + FEngine.heights().ascentOf(drawn)), FText, drawn,
                     FEngine.drawsFromTables(FText), FRightToLeft, int(std::floor(visible.left())) - lineHeight,
                     int(std::ceil(visible.right())) + lineHeight);
}
