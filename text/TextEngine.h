#pragma once

#include "text/CharClass.h"
#include "text/GlyphTable.h"
#include "text/LineHeights.h"
#include "text/LineRenderer.h"
#include "text/Paragraph.h"
#include "text/PieceMeasure.h"
#include "text/Shaper.h"
#include "text/TextLine.h"

#include <QFont>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace text {

// Breaks text into lines and measures it, for one font. Measuring and drawing both go through
// here, so a text always fits the rectangle it was measured into.
//
// The rules:
//  - CR, LF, CR-LF and LF-CR each end a line; a line break at the very end adds no empty line.
//  - Within a line, a break may come at any space, except one that a combining mark follows
//    (the space carries the mark, and is shaped with it). Where a script is written without
//    spaces (Han, kana, Thai, Lao, Khmer, Myanmar, pictographs and the other characters shown as
//    emoji by default, but the regional indicators of flags), a break may also come where
//    Unicode's line-breaking rules allow one next to such a character, an emoji sequence
//    breaking as an ideograph does and never split. Hyphens and slashes elsewhere do not break. Lines are filled greedily:
//    each takes as many words as fit the width. The space at a break belongs to neither line;
//    further spaces start the next line. A run with no break in it that is wider than the
//    width is never split: it takes a line of its own.
//  - Every character is measured and drawn as it stands (no mnemonic prefixes). Tabs, other
//    control characters, U+FFFC and the soft hyphen take no room and show nothing. Emoji
//    presentation sequences are set in the colour emoji font, each its one glyph (see
//    EmojiFont). Empty text is one empty line.
//  - A line is as wide as Qt lays out its characters on their own, rounded up to whole pixels,
//    with kerning off. Text made only of simple characters (see CharClass) is set without
//    shaping and measured from tables of advances, built as characters are met; any other text
//    is shaped whole, in shapedFont(), and measured from the advances of its shaped words.
class TextEngine
{
public:
    // The shared engine for a font. Engines are cached and live as long as the program.
    static std::shared_ptr<const TextEngine> ForFont(const QFont& font);

    // The font as this engine sets simple text in it, and as it shapes other text.
    const QFont& font() const { return FFont; }
    const QFont& shapedFont() const { return FShapedFont; }
    int lineHeight() const { return FLineHeight; }
    int ascent() const { return FAscent; }
    // How tall each line is and how far its ink reaches (see LineHeights): the lines of
    // breakLines and linesOf carry it, and measure sums it.
    const LineHeights& heights() const { return *FHeights; }
    // How far past a text's rectangle its glyphs may draw when the text fits the rectangle:
    // half a line on every side. Real text needs some of it: marks above the first line or
    // below the last one (Arabic vowel signs, Devanagari signs under a conjunct, glyphs of a
    // fallback font taller than this one) and glyphs reaching past their advance; a stack of
    // combining marks can need any amount, and is cut there.
    static int overhangRoom(int lineHeight) { return (lineHeight + 1) / 2; }

    // The extent of text wrapped at maxWidth pixels: its height is that of its lines and of the
    // room their ink takes beyond them (see LineHeights::Sum).
    TextExtent measure(QStringView text, int maxWidth) const;
    // Texts at least this long have what their lines are filled from remembered (see Paragraph),
    // the last few of them, so that breaking one again, at the same width or another, neither
    // finds breaks nor measures anything again. Shorter texts cost less to break again than to
    // look up.
    static constexpr qsizetype kRemembered = 512;

    // The lines of text wrapped at maxWidth pixels, appended to lines.
    void breakLines(QStringView text, int maxWidth, std::vector<TextLine>& lines) const;

    // The same lines, in scratch, which is cleared first.
    const std::vector<TextLine>& linesOf(QStringView text, int maxWidth, std::vector<TextLine>& scratch) const;

    // The text of one line as it is drawn: characters that show nothing removed.
    static QString lineText(QStringView text, const TextLine& line);

    // Draws line of text with the painter's pen, the left end of its baseline at origin, from
    // what it was measured with (see LineRenderer), as far as it reaches [visibleLeft,
    // visibleRight]; rightToLeft: the text is set right to left; fromTables: as
    // drawsFromTables(text) gives it. The lines of shaped text and their pieces drawn last are
    // kept shaped, so that a repaint or a new line of words drawn before shapes nothing.
    void drawLine(QPainter& painter, QPoint origin, QStringView text, const TextLine& line, bool fromTables,
                  bool rightToLeft, int visibleLeft, int visibleRight) const
    {
        FRenderer.draw(painter, origin, text, line, fromTables, rightToLeft, visibleLeft, visibleRight);
    }
    // Whether the lines of text are drawn from the glyphs of font() its tables of advances come
    // from (GlyphTable::Scan decides it). Other text is drawn from its shaping in shapedFont().
    bool drawsFromTables(QStringView text) const;
    // Whether text is measured from the tables of advances (GlyphTable::Scan decides it).
    bool hasTableAdvances(QStringView text) const;

    // Whether text has a place where it may break within a line, so that its size depends on
    // the width it is wrapped at. Text that has none is one line per hard line at any width.
    static bool mayBreak(QStringView text);

    // Forgets the shaped pieces, the remembered paragraphs and the lines kept laid out for drawing, as
    // if no text had been measured or drawn yet (the tables of advances stay). For measuring
    // first layouts.
    void forget() const;

    explicit TextEngine(const QFont& font);

private:
    friend class LinePositions;
    friend class LineRenderer;
    template <typename EmitLine>
    void layout(QStringView text, int maxWidth, EmitLine&& emitLine) const;
    // The remembered paragraph of a long text, made if it is not remembered yet.
    Paragraph& paragraphOf(QStringView text) const;

    // Fills the lines of one hard line, finding its breaks and sums first where they are not
    // known yet and the width needs them (into breaks, and upTo by position).
    // widthOf and alone: the hard line's measure and its lines laid out alone, whatever its kind
    // (see PieceMeasure::measureWith).
    template <typename WidthOf, typename Alone, typename Breaks, typename Sums, typename EmitLine>
    void layoutHardLine(QStringView text, HardLine& line, int maxWidth, WidthOf& widthOf, Alone& alone, Breaks& breaks,
                        Sums& upTo, EmitLine& emitLine) const;
    // The advance in 1/64 pixel of simple character c in a line of the script of slot context.
    std::int32_t advance(CharClass::Slot context, char16_t c) const { return FGlyphs.advance(context, c); }

    QFont FFont;
    QFont FShapedFont;
    int FLineHeight = 0;
    int FAscent = 0;
    GlyphTable FGlyphs;
    mutable Shaper FShapes;
    PieceMeasure FMeasure;
    mutable LineRenderer FRenderer;
    std::unique_ptr<const LineHeights> FHeights;
    // The paragraphs of the last long texts broken, the most recently used first.
    static constexpr std::size_t kParagraphs = 4;
    mutable std::vector<std::unique_ptr<Paragraph>> FParagraphs;
};

} // namespace text
