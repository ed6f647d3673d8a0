/*
 * Trims glyph runs to the glyphs that can show within a painter's clip before drawing them. draw()
 * passes a run through where there is no clipping. Otherwise within() first keeps or drops the
 * whole run by its bounding rectangle, and only then tests each glyph's position against the clip
 * widened by reachOf(). betweenInOrder() cuts a left-to-right run by x with binary search.
 */
#include "text/GlyphClip.h"

#include <QPainter>
#include <QRawFont>

#include <algorithm>

namespace text {

qreal GlyphClip::reachOf(const QRawFont& font)
{
    // A glyph's box lies within the font's ascent, descent and widest advance; marks and
    // decorated glyphs reach past them, but not twice as far.
    return 2 * (font.ascent() + font.descent() + font.maxCharWidth()) + 1;
}

QGlyphRun GlyphClip::within(const QGlyphRun& run, QPointF origin, const QRectF& area)
{
    const QRectF bounds = run.boundingRect();
    // Empty bounds, as on a run trimmed here, skip the quick tests and leave each glyph to be
    // checked.
    if (!bounds.isEmpty()) {
        const QRectF placed = bounds.translated(origin);
        if (area.contains(placed))
            return run;
        if (!area.intersects(placed))
            return QGlyphRun();
    }
    const qreal reach = reachOf(run.rawFont());
    // The area is moved into the run's own coordinates, so that positions are compared as they
    // stand.
    const QRectF near = area.translated(-origin).adjusted(-reach, -reach, reach, reach);
    const QList<QPointF> positions = run.positions();
    const QList<quint32> indexes = run.glyphIndexes();
    QList<QPointF> keptPositions;
    QList<quint32> keptIndexes;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        if (near.contains(positions[i])) {
            keptPositions.push_back(positions[i]);
            keptIndexes.push_back(indexes[i]);
        }
    }
    // Where nothing is dropped, the original run is returned with its bounds intact.
    if (keptIndexes.size() == indexes.size())
        return run;
    QGlyphRun kept = run;
    kept.setGlyphIndexes(keptIndexes);
    kept.setPositions(keptPositions);
    // The old bounds would cover dropped glyphs; cleared, they send a later within() to the
    // per-glyph check.
    kept.setBoundingRect(QRectF());
    return kept;
}

QGlyphRun GlyphClip::betweenInOrder(const QGlyphRun& run, qreal from, qreal to)
{
    const QList<QPointF> positions = run.positions();
    const auto first = std::lower_bound(positions.begin(), positions.end(), from,
                                        [](const QPointF& p, qreal x) { return p.x() < x; });
    // lower_bound keeps x equal to from and upper_bound keeps x equal to to, so both ends are
    // inclusive.
    const auto last = std::upper_bound(first, positions.end(), to, [](qreal x, const QPointF& p) { return x < p.x(); });
    const qsizetype start = first - positions.begin();
    const qsizetype count = last - first;
    if (count == positions.size())
        return run;
    if (count == 0)
        return QGlyphRun();
    QGlyphRun kept = run;
    kept.setGlyphIndexes(run.glyphIndexes().mid(start, count));
    kept.setPositions(positions.mid(start, count));
    kept.setBoundingRect(QRectF());
    return kept;
}

void GlyphClip::draw(QPainter& painter, QPointF origin, const QGlyphRun& run)
{
    if (!painter.hasClipping()) {
        painter.drawGlyphRun(origin, run);
        return;
    }
    // The clip's bounding rectangle is in the painter's coordinates, the same ones origin is given
    // in.
    const QGlyphRun kept = within(run, origin, painter.clipBoundingRect());
    if (!kept.glyphIndexes().isEmpty())
        painter.drawGlyphRun(origin, kept);
}

} // namespace text
