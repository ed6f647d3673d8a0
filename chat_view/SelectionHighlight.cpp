/*
 * Paints a selection one line at a time, but only on lines that are both in the selected range and
 * inside clip. On each such line it fills the union of the selected stretches and then draws the
 * line's text again, clipped to that area.
 */
#include "chat_view/SelectionHighlight.h"

#include "chat_view/LinePositions.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>

void SelectionHighlight::paint(QPainter& painter, const LinePositions& positions, qsizetype from, qsizetype to,
                               const QPalette& palette, const QRect& clip)
{
    if (from >= to || positions.lineCount() == 0)
        return;
    // lineOf(to) can be a line the selection only reaches at its start; that line has no
    // stretches, and the empty check below skips it.
    const int first = std::max(positions.lineOf(from), positions.lineAt(clip.top()));
    const int last = std::min(positions.lineOf(to), positions.lineAt(clip.bottom()));
    for (int line = first; line <= last; ++line) {
        const QRect box = positions.lineBox(line);
        QPainterPath area;
        // Each stretch takes every column it touches, as Qt's own text selection does.
        for (const auto& [left, right] : positions.stretches(line, from, to))
            area.addRect(QRectF(left, box.top(), right - left, box.height()).toAlignedRect());
        if (area.isEmpty())
            continue;
        // save and restore undo the clip and pen each time, so every line starts from the painter
        // as it was passed in.
        painter.save();
        painter.setClipPath(area, Qt::IntersectClip);
        painter.fillPath(area, palette.brush(QPalette::Highlight));
        painter.setPen(palette.color(QPalette::HighlightedText));
        positions.draw(painter, line);
        painter.restore();
    }
}
