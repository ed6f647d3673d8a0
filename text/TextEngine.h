#pragma once

#include "text/CharClass.h"
#include "text/LineCache.h"
#include "text/LineRenderer.h"
#include "text/Shaper.h"
#include "text/TextLine.h"
#include "text/UnicodeLineBreaks.h"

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
//  - Within a line, a break may come at any space, except one that a combining mark follows.
//    Where a script is written without spaces (Han, kana, Thai, Lao, Khmer, Myanmar, and
//    pictographs), a break may also come where Unicode's line-breaking rules allow one next to
//    such a character. Hyphens and slashes elsewhere do not break. Lines are filled greedily:
//    each takes as many words as fit the width. The space at a break belongs to neither line;
//    further spaces start the next line. A run with no break in it that is wider than the
//    width is never split: it takes a line of its own.
//  - Every character is measured and drawn as it stands (no mnemonic prefixes). Tabs, other
//    control characters and U+FFFC take no room and show nothing. Empty text is one empty line.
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
    // How far past a text's rectangle its glyphs may draw when the text fits the rectangle:
    // half a line on every side. Real text needs some of it: marks above the first line or
    // below the last one (Arabic vowel signs, Devanagari signs under a conjunct, glyphs of a
    // fallback font taller than this one) and glyphs reaching past their advance; a stack of
    // combining marks can need any amount, and is cut there.
    static int overhangRoom(int lineHeight) { return (lineHeight + 1) / 2; }

    // The extent of text wrapped at maxWidth pixels.
    TextExtent measure(QStringView text, int maxWidth) const;
    // Texts at least this long have the lines they are measured into remembered, as they are
    // when drawn, so that drawing them just after does not break them again. Breaking a
    // shorter text again when it is drawn costs less than keeping the lines of every text
    // measured, most of which are never drawn.
    static constexpr qsizetype kKeptWhenMeasured = 16384;

    // The lines of text wrapped at maxWidth pixels, appended to lines.
    void breakLines(QStringView text, int maxWidth, std::vector<TextLine>& lines) const;

    // The same lines, remembered for long texts (see LineCache); short texts are broken into
    // scratch, which is cleared first.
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
    // from: it is measured from them, and written left to right (Qt sets right-to-left text in
    // visual order only when it shapes it). Other text is drawn from its shaping in shapedFont().
    bool drawsFromTables(QStringView text) const;
    // How much of a line of text drawn from the tables it takes to reach `reach` pixels from its
    // left end (see LineRenderer::lengthReaching).
    qsizetype lengthReaching(QStringView text, const TextLine& line, int reach) const
    {
        return FRenderer.lengthReaching(text, line, reach);
    }
    // The font the lines of text are drawn in: font() for text drawn from the tables, the
    // shaped font otherwise.
    const QFont& drawnFont(QStringView text) const { return drawsFromTables(text) ? FFont : FShapedFont; }

    // Whether text is measured from the tables of advances: it is made of simple characters,
    // and is not right-to-left text with Latin letters in it (those are shaped, and shaping
    // joins some Latin letters into ligatures).
    bool hasTableAdvances(QStringView text) const;

    // Whether text has a place where it may break within a line, so that its size depends on
    // the width it is wrapped at. Text that has none is one line per hard line at any width.
    static bool mayBreak(QStringView text);

    // Forgets the shaped pieces, the remembered lines and the lines kept laid out for drawing, as
    // if no text had been measured or drawn yet (the tables of advances stay). For measuring
    // first layouts.
    void forget() const;

    explicit TextEngine(const QFont& font);

private:
    friend class LinePositions;
    friend class LineRenderer;
    class LatinWidth;
    class TableWidth;
    class ShapedWidth;
    friend class LatinWidth;
    friend class TableWidth;
    friend class ShapedWidth;

    template <typename EmitLine>
    void layout(QStringView text, int maxWidth, EmitLine&& emitLine) const;
    // What does not depend on the width, kept for the last few long texts broken, so that
    // breaking one of them at another width (a resize) neither finds nor measures anything
    // again: for each hard line that is not empty, its kind and its width as one line; the
    // places where a line may end; and the widths from each hard line's start up to each place
    // a line may start or end. All of it lies in a few flat arrays, whatever the number of
    // hard lines.
    struct LongTextMemo
    {
        enum : std::uint8_t { Spaceless = 1, Shaped = 2 };
        struct HardLine
        {
            std::uint32_t begin = 0;
            std::uint32_t firstBreak = 0; // its breaks are breaks[firstBreak, the next one's)
            std::int32_t wholeWidth = 0;
            std::uint8_t kind = 0;
        };
        QString text;
        bool latin = false;                // measured from the Latin table throughout
        std::vector<HardLine> lines;       // the hard lines that are not empty, in order
        std::vector<std::uint32_t> breaks; // where a line may end, from the text's start
        std::vector<std::int64_t> upTo;    // by position: width from its hard line's start
        // The lines of shaped hard lines that start where their script is not settled, by
        // where they start: the widths of such a line, in 1/64 pixel, up to each break from the
        // first one after its start to the one where it settles, widths[first, first + count).
        // Kept for those that settle within kMostUnsettled breaks; the others are measured
        // again whenever they are broken.
        struct UnsettledStart
        {
            std::uint32_t at = 0;
            std::uint32_t first = 0;
            std::uint32_t count = 0;
        };
        static constexpr std::size_t kMostUnsettled = 8;
        std::vector<UnsettledStart> unsettled;
        std::vector<std::int64_t> unsettledWidths;
    };
    static constexpr std::size_t kMemos = 4;
    // The memo of a long text laid out at maxWidth. A memo is made for a text laid out at a
    // second width: a text measured once, as in a first layout, or drawn at the width it was
    // measured at, is not worth it. nullptr for a short text or one not met at another width.
    const LongTextMemo* memoFor(QStringView text, int maxWidth) const;
    template <typename EmitLine>
    void layoutRemembered(const LongTextMemo& memo, int maxWidth, EmitLine& emitLine) const;

    // Calls visit(begin, end, spaceless, shaped, widthOf) for each hard line [begin, end) of
    // text: whether a script written without spaces is in it, whether it is shaped, and the
    // measure of its lines.
    template <typename Visit>
    void forEachMeasuredHardLine(QStringView text, Visit&& visit) const;

    template <typename WidthOf, typename EmitLine>
    void layoutHardLine(QStringView text, qsizetype begin, qsizetype end, bool spaceless, bool shaped, int maxWidth,
                        WidthOf& widthOf, EmitLine& emitLine) const;
    template <typename WidthOf>
    void rememberUnsettledStarts(QStringView text, qsizetype begin, qsizetype end, std::size_t firstBreak,
                                 WidthOf& widthOf, LongTextMemo& memo) const;
    template <typename WidthOf>
    void rememberHardLine(QStringView text, qsizetype begin, qsizetype end, bool spaceless, bool shaped,
                          WidthOf& widthOf, LongTextMemo& memo) const;
    // The break opportunities next to characters written without spaces in [begin, end), into
    // FOpportunities; simple: the hard line is made of simple characters only.
    void findOpportunities(QStringView text, qsizetype begin, qsizetype end, bool simple) const;
    // Whether a line of text[begin, end) may break at `at`, begin < at < end, next to a
    // character written without spaces, where Unicode's rules allow a break there.
    static bool isOpportunityWhereAllowed(QStringView text, qsizetype begin, qsizetype end, qsizetype at);

    // The advance in 1/64 pixel of simple character c in a line of the script of slot context.
    std::int32_t advance(CharClass::Slot context, char16_t c) const
    {
        const CharClass::Slot own = CharClass::slot(c);
        const CharClass::Slot slot = own == CharClass::Common ? context : own;
        std::int32_t* page = FPages[slot][c >> 8].get();
        if (!page)
            page = newPage(slot, c >> 8);
        const std::int32_t value = page[c & 0xFF];
        return value != kNotMeasured ? value : (page[c & 0xFF] = measureAdvance(slot, c));
    }
    // Pages are made as their characters are met, and each character measured when first met.
    static constexpr std::int32_t kNotMeasured = -1;
    std::int32_t* newPage(CharClass::Slot slot, int page) const;
    std::int32_t measureAdvance(CharClass::Slot slot, char16_t c) const;
    std::int32_t plainAdvance(const QString& text) const;

    QFont FFont;
    QFont FShapedFont;
    int FLineHeight = 0;
    int FAscent = 0;
    // Latin-1 and Latin Extended-A in a Latin line, where they measure the same with no script
    // around them: texts made only of them need no script at all.
    static constexpr char16_t kLatinEnd = 0x180;
    bool FLatinFast = false;
    std::array<std::int32_t, kLatinEnd> FLatin{};
    // The same advances for ASCII, where a space or a control character adds kNotAlone: a sum
    // below it is the width of a text that takes one line at any width. Texts of up to
    // kMostAlone units are summed so: their widths stay below kNotAlone (unless an advance
    // exceeds 2^24 in 1/64 pixel, 262,144 pixels), and kNotAlone times their length far below
    // the sum's limit.
    static constexpr std::int64_t kNotAlone = std::int64_t(1) << 40;
    static constexpr qsizetype kMostAlone = 65535;
    std::array<std::int64_t, 128> FAscii{};
    // Advances by script slot and page of 256 characters, in 1/64 pixel.
    using Page = std::unique_ptr<std::int32_t[]>;
    mutable std::array<std::array<Page, 256>, CharClass::SlotCount> FPages;
    mutable Shaper FShapes;
    mutable LineCache FLines;
    mutable LineRenderer FRenderer;
    // Scratch room for the break opportunities of one line of text.
    mutable std::vector<qsizetype> FOpportunities;
    mutable UnicodeLineBreaks FLineBreaks;
    // Scratch room for the widths of one line as it grows.
    mutable std::vector<int> FWidths;
    // The memos of the last long texts broken, the most recently used first.
    mutable std::vector<std::unique_ptr<LongTextMemo>> FMemos;
    // The last long texts laid out without a memo: their lengths, hashes and widths.
    struct Met
    {
        qsizetype length = -1;
        std::size_t hash = 0;
        int maxWidth = 0;
    };
    mutable std::array<Met, kMemos> FMet{};
    mutable std::size_t FNextMet = 0;
};

} // namespace text
