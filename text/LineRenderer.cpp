#include "text/LineRenderer.h"

#include "text/GlyphClip.h"
#include "text/LineLayout.h"
#include "text/ScriptContext.h"
#include "text/TextEngine.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace text {

namespace {

// Whether the bidirectional algorithm may set c against the order of a line of text written
// left to right (it is written right to left, or is a control of direction).
bool isReorderedLeftToRight(char32_t c)
{
    const QChar::Direction d = QChar::direction(c);
    return d == QChar::DirR || d == QChar::DirAL || d == QChar::DirAN || ParagraphBidi::isDirectionControl(d);
}

// The same for a line written right to left: what is written left to right, or controls.
bool isReorderedRightToLeft(char32_t c)
{
    const QChar::Direction d = QChar::direction(c);
    return d == QChar::DirL || ParagraphBidi::isDirectionControl(d);
}

qreal devicePixelRatioOf(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? device->devicePixelRatioF() : 1.0;
}

} // namespace

LineRenderer::LineRenderer(const TextEngine& engine, Shaper& shaper)
    : FEngine(engine), FShaper(shaper), FGlyphs(engine.font())
{
}

LineRenderer::~LineRenderer() = default;

LineRenderer::Route LineRenderer::routeOf(QStringView text, const TextLine& line, bool fromTables, bool rightToLeft)
{
    if (fromTables)
        return Route::Table;
    const QStringView run = text.sliced(line.start, line.length);
    bool reordered = false;
    bool strong = false;
    bool digits = false;
    for (qsizetype i = 0; i < run.size();) {
        const char16_t unit = run[i].unicode();
        if (unit == QChar::LineSeparator || unit == QChar::ParagraphSeparator)
            return Route::Separators;
        if (unit == u' ' && i + 1 < run.size() && CharClass::isAttached(run[i + 1].unicode()))
            reordered = true; // a space that carries a mark is shaped with it
        const char32_t c = CharClass::next(run, i);
        reordered |= rightToLeft ? isReorderedRightToLeft(c) : isReorderedLeftToRight(c);
        // Right to left, digits before the line's first letter are set after nothing strong,
        // where a piece of them is laid out after the letter that gives it its fonts (an Arabic
        // one would make them Arabic numbers, and they would not start the line's first run).
        const QChar::Direction direction = QChar::direction(c);
        strong |= direction == QChar::DirR || direction == QChar::DirAL;
        reordered |= rightToLeft && !strong && (direction == QChar::DirEN || direction == QChar::DirAN);
        digits |= direction == QChar::DirEN;
    }
    // Left to right, digits after a right-to-left letter of the lines before take its direction.
    reordered |= !rightToLeft && digits && ParagraphBidi::followsRightToLeft(text, line);
    if (reordered)
        return Route::WholeLine;
    return rightToLeft ? Route::ReversedPieces : Route::Pieces;
}

CharClass::Slot LineRenderer::leadingSlot(QStringView run)
{
    SlotContext ahead;
    for (qsizetype i = 0; i < run.size() && !ahead.settled(); ++i)
        ahead.pass(CharClass::slot(run[i].unicode()));
    return ahead.leading();
}

std::vector<std::int64_t> LineRenderer::tableSums(QStringView text, const TextLine& line) const
{
    const QStringView run = text.sliced(line.start, line.length);
    SlotContext context(leadingSlot(run));
    std::vector<std::int64_t> sums;
    sums.reserve(std::size_t(run.size()) + 1);
    std::int64_t sum = 0;
    sums.push_back(sum);
    for (QChar c : run) {
        if (CharClass::isInvisible(c.unicode()))
            continue;
        context.pass(CharClass::slot(c.unicode()));
        sums.push_back(sum += FEngine.advance(context.context(), c.unicode()));
    }
    return sums;
}

qsizetype LineRenderer::lengthReaching(QStringView text, const TextLine& line, int reach) const
{
    if (line.width <= reach)
        return line.length;
    const QStringView run = text.sliced(line.start, line.length);
    SlotContext context(leadingSlot(run));
    const std::int64_t limit = std::int64_t(reach) * 64; // a width in whole pixels, rounded up
    std::int64_t sum = 0;
    for (qsizetype k = 0; k < run.size(); ++k) {
        const char16_t c = run[k].unicode();
        if (CharClass::isInvisible(c))
            continue;
        context.pass(CharClass::slot(c));
        sum += FEngine.advance(context.context(), c);
        if (sum > limit)
            return k + 1;
    }
    return line.length;
}

void LineRenderer::drawTable(QPainter& painter, QPointF origin, QStringView text, const TextLine& line,
                             qreal visibleLeft, qreal visibleRight)
{
    const QStringView run = text.sliced(line.start, line.length);
    // What is visible, in 1/64 pixel from the line's left end.
    const std::int64_t left = std::int64_t(std::floor((visibleLeft - origin.x()) * 64));
    const std::int64_t right = std::int64_t(std::ceil((visibleRight - origin.x()) * 64));
    SlotContext context(leadingSlot(run));
    std::int64_t sum = 0;
    std::uint16_t font = TableGlyphs::kNone;
    QList<quint32> indexes;
    QList<QPointF> positions;
    const auto flush = [&] {
        if (indexes.isEmpty())
            return;
        QGlyphRun glyphs;
        glyphs.setRawFont(FGlyphs.font(font));
        glyphs.setGlyphIndexes(indexes);
        glyphs.setPositions(positions);
        painter.drawGlyphRun(origin, glyphs);
        indexes.clear();
        positions.clear();
    };
    for (QChar c : run) {
        if (sum > right)
            break;
        if (CharClass::isInvisible(c.unicode()))
            continue;
        context.pass(CharClass::slot(c.unicode()));
        const CharClass::Slot script = context.context();
        const std::int32_t advance = FEngine.advance(script, c.unicode());
        if (sum + advance >= left) {
            const TableGlyphs::Glyph glyph = FGlyphs.glyph(script, c.unicode());
            if (glyph.font != TableGlyphs::kNone) {
                if (glyph.font != font) {
                    flush();
                    font = glyph.font;
                }
                indexes.push_back(glyph.index);
                positions.push_back(QPointF(qreal(sum) / 64, 0));
            }
        }
        sum += advance;
    }
    flush();
}

LineRenderer::ShapedLine LineRenderer::shape(QStringView text, const TextLine& line, Route route, bool rightToLeft,
                                             qreal ratio, std::int64_t visibleLeft, std::int64_t visibleRight)
{
    ShapedLine shaped;
    shaped.route = route;
    if (route == Route::WholeLine) {
        const ParagraphBidi::Laid laid = FParagraphs.lineOf(FEngine.shapedFont(), text, line, rightToLeft);
        shaped.layout = laid.layout;
        shaped.line = laid.line;
        shaped.start = laid.start;
        return shaped;
    }
    if (route == Route::Separators) {
        shaped.layout = LineLayout::firstLine(FEngine.shapedFont(), TextEngine::lineText(text, line), rightToLeft);
        return shaped;
    }
    const Shaper::Setting setting{route == Route::ReversedPieces, ratio, nullptr};
    // The pieces are those the engine measures (see PieceMeasure), each in the context it is
    // measured in.
    std::vector<QChar::Script> contexts;
    std::int64_t x = 0;
    FShaper.walkLine(text, line.start, line.start + line.length, setting,
                     [&](qsizetype at, qsizetype end, QChar::Script context, const Shaper::Piece& measured) {
                         shaped.pieces.push_back(Piece{at, end - at, x, measured.advance, nullptr, text[at] == u' '});
                         contexts.push_back(context);
                         x += measured.advance;
                     });
    // Right to left the first piece stands at the right end, each next one to the left of it.
    const std::int64_t total = x;
    for (std::size_t i = 0; i < shaped.pieces.size(); ++i) {
        Piece& piece = shaped.pieces[i];
        if (route == Route::ReversedPieces)
            piece.x = total - piece.x - piece.advance;
        if (piece.x > visibleRight || piece.x + piece.advance < visibleLeft)
            continue;
        piece.glyphs = FShaper.shaped(text.sliced(piece.start, piece.length), contexts[i], setting).glyphs;
    }
    return shaped;
}

void LineRenderer::draw(QPainter& painter, QPointF origin, QStringView text, const TextLine& line, bool fromTables,
                        bool rightToLeft, qreal visibleLeft, qreal visibleRight)
{
    const Route route = routeOf(text, line, fromTables, rightToLeft);
    switch (route) {
    case Route::Table: drawTable(painter, origin, text, line, visibleLeft, visibleRight); return;
    case Route::Separators:
        // A layout ends its line at a separator of lines or paragraphs, where drawText draws on.
        painter.save();
        painter.setFont(FEngine.shapedFont());
        painter.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        painter.drawText(origin, TextEngine::lineText(text, line));
        painter.restore();
        return;
    case Route::WholeLine: {
        const ParagraphBidi::Laid laid = FParagraphs.lineOf(FEngine.shapedFont(), text, line, rightToLeft);
        laid.layout->lineAt(laid.line).draw(&painter, origin);
        return;
    }
    case Route::Pieces:
    case Route::ReversedPieces: break;
    }
    const std::int64_t left = std::int64_t(std::floor((visibleLeft - origin.x()) * 64));
    const std::int64_t right = std::int64_t(std::ceil((visibleRight - origin.x()) * 64));
    const ShapedLine shaped = shape(text, line, route, rightToLeft, devicePixelRatioOf(painter), left, right);
    for (const Piece& piece : shaped.pieces) {
        if (!piece.glyphs)
            continue;
        const QPointF at(origin.x() + qreal(piece.x) / 64 - piece.glyphs->left, origin.y());
        if (piece.x >= left && piece.x + piece.advance <= right) {
            for (const QGlyphRun& run : piece.glyphs->runs)
                GlyphClip::draw(painter, at, run); // marks stacked high may reach far past the clip
            continue;
        }
        // A piece longer than what is visible (a long unbroken word): only its glyphs that
        // stand there, and those up to two lines before it, whose ink may reach into it.
        const qreal from = visibleLeft - at.x() - 2 * FEngine.lineHeight();
        const qreal to = visibleRight - at.x();
        if (piece.glyphs->parts) {
            // Laid out in parts, left to right: its glyphs stand in the order of their x.
            for (const QGlyphRun& run : piece.glyphs->runs) {
                if (const QGlyphRun kept = GlyphClip::betweenInOrder(run, from, to); !kept.glyphIndexes().isEmpty())
                    painter.drawGlyphRun(at, kept);
            }
            continue;
        }
        for (const QGlyphRun& run : piece.glyphs->runs) {
            const QList<QPointF> positions = run.positions();
            const QList<quint32> indexes = run.glyphIndexes();
            QList<QPointF> keptPositions;
            QList<quint32> keptIndexes;
            for (qsizetype i = 0; i < positions.size(); ++i) {
                if (positions[i].x() >= from && positions[i].x() <= to) {
                    keptPositions.push_back(positions[i]);
                    keptIndexes.push_back(indexes[i]);
                }
            }
            if (keptIndexes.isEmpty())
                continue;
            QGlyphRun kept = run;
            kept.setGlyphIndexes(keptIndexes);
            kept.setPositions(keptPositions);
            kept.setBoundingRect(QRectF());
            painter.drawGlyphRun(at, kept);
        }
    }
}

void LineRenderer::clear()
{
    FParagraphs.clear();
}

} // namespace text
