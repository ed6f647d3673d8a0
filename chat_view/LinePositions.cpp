#include "chat_view/LinePositions.h"

#include "chat_view/LineLayouts.h"
#include "text/CharClass.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cstdint>

LinePositions::LinePositions(const text::TextEngine& engine, QStringView text, int wrapWidth, const QRect& rect,
                             bool alignRight, int reach, int lineLimit)
    : FEngine(engine), FText(text), FRect(rect), FAlignRight(alignRight), FRightToLeft(text.isRightToLeft()),
      FReach(reach)
{
    // The lines drawn: a long text's are remembered by the engine and not broken again.
    FLines = &engine.linesOf(text, wrapWidth, FOwnLines, lineLimit);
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

const LinePositions::LaidOut& LinePositions::laidOut(int line) const
{
    auto found = FLaidOut.find(line);
    if (found != FLaidOut.end())
        return found->second;
    text::TextLine l = (*FLines)[std::size_t(line)];
    const int left = lineLeft(line);
    if (!FAlignRight && !FRightToLeft && FEngine.drawsFromTables(FText)
        && std::int64_t(left) + l.width > FReach)
        l.length = FEngine.lengthReaching(FText, l, int(std::min<std::int64_t>(
                                                        std::int64_t(FReach) + FEngine.lineHeight() - left, INT_MAX)));
    LaidOut laid;
    laid.text = text::TextEngine::lineText(FText, l);
    laid.offset.reserve(std::size_t(laid.text.size()) + 1);
    for (qsizetype k = l.start; k < l.start + l.length; ++k) {
        if (!text::CharClass::isInvisible(FText[k].unicode()))
            laid.offset.push_back(k);
    }
    laid.offset.push_back(l.start + l.length);

    // Laid out as the text engine draws a line: one line from the origin, in the font and the
    // direction of the whole text.
    laid.layout = LineLayouts::shared().layout(FEngine.drawnFont(FText), laid.text, FRightToLeft);
    return FLaidOut.emplace(line, std::move(laid)).first->second;
}

int LinePositions::positionIn(const LaidOut& laid, qsizetype offset)
{
    return static_cast<int>(std::lower_bound(laid.offset.begin(), laid.offset.end(), offset) - laid.offset.begin());
}

qsizetype LinePositions::offsetAt(int line, int x) const
{
    const LaidOut& laid = laidOut(line);
    const int position = laid.layout->lineAt(0).xToCursor(x - lineLeft(line), QTextLine::CursorBetweenCharacters);
    return laid.offset[std::size_t(std::clamp(position, 0, int(laid.text.size())))];
}

qreal LinePositions::boundaryX(int line, qsizetype offset) const
{
    const LaidOut& laid = laidOut(line);
    int position = positionIn(laid, offset);
    return lineLeft(line) + laid.layout->lineAt(0).cursorToX(&position);
}

std::vector<std::pair<qreal, qreal>> LinePositions::stretches(int line, qsizetype from, qsizetype to) const
{
    std::vector<std::pair<qreal, qreal>> result;
    const LaidOut& laid = laidOut(line);
    const int first = positionIn(laid, std::max(from, lineStart(line)));
    const int last = positionIn(laid, std::min(to, lineEnd(line)));
    if (first >= last)
        return result;
    // Every edge of every character, left to right; between two neighbouring edges stands one
    // character, which Qt names for the middle of the stretch.
    const QTextLine textLine = laid.layout->lineAt(0);
    const int length = static_cast<int>(laid.text.size());
    const qreal left = lineLeft(line);
    if (length > kLongest) {
        // Each position Qt is asked for costs as much as the line is long.
        int a = first, b = last;
        const qreal x0 = textLine.cursorToX(&a), x1 = textLine.cursorToX(&b);
        if (x0 != x1)
            result.emplace_back(left + std::min(x0, x1), left + std::max(x0, x1));
        return result;
    }
    std::vector<qreal> edges;
    edges.reserve(std::size_t(length) * 2 + 2);
    for (int k = 0; k <= length; ++k) {
        int leading = k, trailing = k;
        edges.push_back(textLine.cursorToX(&leading, QTextLine::Leading));
        edges.push_back(textLine.cursorToX(&trailing, QTextLine::Trailing));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    int previous = -1;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const qreal x0 = edges[i], x1 = edges[i + 1];
        int at = textLine.xToCursor((x0 + x1) / 2, QTextLine::CursorOnCharacter);
        // Over a glyph of a cluster other than its first (an emoji sequence drawn in pieces), Qt
        // names the line's end: the stretch belongs to the character before it.
        if (at >= length)
            at = previous;
        previous = at;
        if (at < first || at >= last)
            continue;
        if (!result.empty() && result.back().second == left + x0)
            result.back().second = left + x1;
        else
            result.emplace_back(left + x0, left + x1);
    }
    return result;
}

void LinePositions::draw(QPainter& painter, int line) const
{
    const QRect box = lineBox(line);
    laidOut(line).layout->draw(&painter, QPointF(box.left(), box.top() + FEngine.ascent()));
}
