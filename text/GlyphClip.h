#pragma once

#include <QGlyphRun>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace text {

// Glyph runs drawn as far as they reach the drawing area: of a run that stands partly outside
// the painter's clip (marks stacked far above their line, the far ends of a long run), only the
// glyphs that can touch the clip are drawn, so that a repaint costs what it shows.
class GlyphClip
{
public:
    // Draws run at origin with painter, as QPainter::drawGlyphRun does within the painter's clip.
    static void draw(QPainter& painter, QPointF origin, const QGlyphRun& run);

    // The glyphs of run, placed at origin, that can draw within area (in the coordinates of the
    // run's origin's painter): each glyph whose position lies within the area widened by what
    // a glyph of its font may reach from its position. Everything where the whole run lies in
    // area; nothing where its bounds miss it.
    static QGlyphRun within(const QGlyphRun& run, QPointF origin, const QRectF& area);

    // The glyphs of run whose x lies within [from, to], for a run whose glyphs stand in the order
    // of their x (a run laid out left to right): found by halving, in time proportional to what
    // is kept.
    static QGlyphRun betweenInOrder(const QGlyphRun& run, qreal from, qreal to);

    // How far the ink of a glyph of font may reach from its position, in any direction.
    static qreal reachOf(const QRawFont& font);
};

} // namespace text
