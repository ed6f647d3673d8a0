#pragma once

#include "text/ParagraphBidi.h"
#include "text/TableGlyphs.h"
#include "text/Shaper.h"
#include "text/TextLine.h"

#include <QFont>
#include <QHash>
#include <QPointF>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class QPainter;
class QTextLayout;

namespace text {

class TextEngine;

// Draws lines of text from what they were measured with, so that a line stands exactly where its
// measure puts it, and its glyphs are those of its measure:
//  - a line of simple characters written left to right (see TextEngine::drawsFromTables), glyph
//    after glyph from the glyph table of the font its advances come from, each at the sum of the
//    advances before it; only the glyphs that reach what is visible are drawn;
//  - a line of shaped text set in the order of its characters, piece after piece (see Shaper),
//    each from the glyph runs of its shaping at the sum of the advances before it;
//  - a right-to-left line with nothing in it written left to right, the same pieces set right to
//    left, placed in reverse;
//  - a line in which directions mix, in the order the bidirectional algorithm gives it over its
//    whole paragraph (see ParagraphBidi), from Qt's layout of the paragraph, the lines drawn last
//    kept laid out; a line with a separator of lines or paragraphs as QPainter::drawText draws
//    it (a layout would end its line there).
class LineRenderer
{
public:
    enum class Route : std::uint8_t { Table, Pieces, ReversedPieces, WholeLine, Separators };

    // One piece of a line drawn in pieces: [start, start + length) of the text, its advance
    // and its x from the line's left end in 1/64 pixel, and its glyphs.
    struct Piece
    {
        qsizetype start = 0;
        qsizetype length = 0;
        std::int64_t x = 0;
        std::int32_t advance = 0;
        std::shared_ptr<const Shaper::Glyphs> glyphs;
        bool space = false; // a piece of one space
    };
    // What a line of shaped text is drawn from.
    struct ShapedLine
    {
        Route route = Route::Pieces;
        std::vector<Piece> pieces;                 // Pieces, ReversedPieces: in the text's order
        // WholeLine: of the line's paragraph, the line its lineAt(line), its first shown unit at
        // position start of the layout; Separators: of the line's shown text (line and start 0).
        std::shared_ptr<const QTextLayout> layout;
        int line = 0;
        int start = 0;
    };

    LineRenderer(const TextEngine& engine, Shaper& shaper);
    ~LineRenderer();

    // How a line of text is drawn; fromTables as TextEngine::drawsFromTables(text) gives it.
    static Route routeOf(QStringView text, const TextLine& line, bool fromTables, bool rightToLeft);

    // Draws line of text with the painter's pen, the left end of its baseline at origin, as far
    // as it reaches [visibleLeft, visibleRight] (x in the painter's coordinates).
    void draw(QPainter& painter, QPointF origin, QStringView text, const TextLine& line, bool fromTables,
              bool rightToLeft, qreal visibleLeft, qreal visibleRight);

    // What a line of shaped text (any route but Table) is drawn from, at a device pixel ratio;
    // withGlyphs: also for pieces that lie outside [visibleLeft, visibleRight] of the line
    // (in 1/64 pixel from its left end).
    ShapedLine shape(QStringView text, const TextLine& line, Route route, bool rightToLeft, qreal ratio,
                     std::int64_t visibleLeft = INT64_MIN, std::int64_t visibleRight = INT64_MAX);

    // The x of each shown boundary of a line drawn from the tables, in 1/64 pixel from its
    // left end: sums[k] before its k-th shown character.
    std::vector<std::int64_t> tableSums(QStringView text, const TextLine& line) const;

    // How much of a line drawn from the tables it takes to reach `reach` pixels from its left
    // end: the length of its shortest start wider than that, or the whole line. Its glyphs
    // stand where their advances put them, whatever follows them, so that start draws what the
    // whole line draws up to there.
    qsizetype lengthReaching(QStringView text, const TextLine& line, int reach) const;

    std::size_t keptLines() const { return FParagraphs.keptLines(); }
    void clear();

private:
    void drawTable(QPainter& painter, QPointF origin, QStringView text, const TextLine& line, qreal visibleLeft,
                   qreal visibleRight);
    // The script slot a line of simple characters starts in: that of its first character of a
    // script, which those before it take.
    static CharClass::Slot leadingSlot(QStringView run);

    const TextEngine& FEngine;
    Shaper& FShaper;
    TableGlyphs FGlyphs;
    // The lines in which directions mix drawn last, each laid out in its paragraph.
    ParagraphBidi FParagraphs;
};

} // namespace text
