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
}

LinePositions::~LinePositions() = default;

int LinePositions::lineAt(int y) const
{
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
    const int lineHeight = FEngine.lineHeight();
    return QRect(lineLeft(line), FRect.top() + line * lineHeight, (*FLines)[std::size_t(line)].width, lineHeight);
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
    FEngine.drawLine(painter, QPoint(box.left(), box.top() + FEngine.ascent()), FText, (*FLines)[std::size_t(line)],
                     FEngine.drawsFromTables(FText), FRightToLeft, int(std::floor(visible.left())) - lineHeight,
                     int(std::ceil(visible.right())) + lineHeight);
}
