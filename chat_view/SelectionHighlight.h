#pragma once

#include <QtGlobal>

class LinePositions;
class QPainter;
class QPalette;
class QRect;

// Draws the selected characters [from, to) of a bubble's text in the palette's highlight
// colours, over the text drawn there: on each line the stretches those characters cover, filled
// with Highlight (every column they touch), and the line's glyphs within them drawn again in HighlightedText. Lines
// outside clip (view coordinates) cost nothing.
class SelectionHighlight
{
public:
    static void paint(QPainter& painter, const LinePositions& positions, qsizetype from, qsizetype to,
                      const QPalette& palette, const QRect& clip);
};
