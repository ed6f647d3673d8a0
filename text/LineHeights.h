#pragma once

#include "text/TextLine.h"

#include <QFont>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace text {

class Shaper;

// How tall each line of text is, and how far its ink reaches past it.
//
// A line is as tall as Qt's own layout makes it where a font taller than the engine's is used
// in it (a fallback font for Han, Tibetan, Myanmar, Devanagari, ...): the highest ascent and the
// deepest descent of the fonts its characters are drawn from, the sum rounded up, never less
// than the engine's line height. A line of the engine's font alone, and of fallback fonts no
// taller than it, is the engine's line height with its ascent: exactly as it always was.
//
// Ink that reaches past the line's box (marks stacked over or under a letter, a keycap or a
// colour emoji taller than its font's box) is counted in pixel rows beyond the line's top and
// bottom: the first kFreeInk rows take no room (what the font's own accented capitals reach, and
// what any caller's margin holds: a bubble's inset), the rest takes room, up to inkBound rows
// (one line height of the engine); a pathological stack of marks beyond that is cut.
//
// The fonts and ink of characters are found once, each character laid out on its own; only
// words with marks, emoji or characters whose ink leaves their font's box are laid out whole,
// once each, as they are met (a word that starts without a script of its own after a character
// of the script it is drawn after, see Shaper: that script can move its marks). A line of
// Latin-1 and Latin Extended-A letters (in a font that has all of them) is decided by one look
// at its units, or by none where the measure already found its hard line to hold nothing else
// (see fill's unitsBelow).
class LineHeights
{
public:
    // shapedFont: the font the engine shapes text in; ascent and lineHeight: the engine's;
    // shaper: the engine's, which says in what script context each piece of a line is drawn.
    LineHeights(const QFont& shapedFont, int ascent, int lineHeight, Shaper& shaper);
    ~LineHeights();

    class Kept;

    // What is known of a line's units before its heights are asked for: every one of them is
    // below unitsBelow (kAnyUnits: nothing is known). The measure knows it of a whole hard line
    // from the one look it takes at its text (see PieceMeasure::unitsBelow); which units can make
    // a line need a look at its characters is decided here alone.
    static constexpr char32_t kAnyUnits = 0x10000;
    // Whether a line whose units are all below unitsBelow is the engine's line height with its
    // ascent and no ink beyond it, whatever its units: then fill() leaves it as it is.
    bool plainBelow(char32_t unitsBelow) const { return unitsBelow <= FPlainBelow; }

    // Sets line's grow, growAbove, inkAbove and inkBelow for the characters it takes in text.
    void fill(QStringView text, TextLine& line, char32_t unitsBelow = kAnyUnits) const;
    // The same, for a text kept (see Paragraph) with what its pieces said before: a piece looked
    // at once, for any line, is not looked at again, so that breaking the text at another width
    // only combines what its lines' pieces said.
    void fill(QStringView text, TextLine& line, Kept& kept, char32_t unitsBelow = kAnyUnits) const;

    static constexpr int kFreeInk = 2;
    int inkBound() const { return FLineHeight; }
    int lineHeight() const { return FLineHeight; }
    int ascent() const { return FAscent; }

    // The height of a line, and where its baseline is below its top.
    int heightOf(const TextLine& line) const { return FLineHeight + line.grow; }
    int ascentOf(const TextLine& line) const { return FAscent + line.growAbove; }

    // The extent of lines added one after the other: the widest, their number and height
    // together, and their ink beyond the first line's top and the last line's bottom (each
    // within inkBound). The text's first line is drawn inkAbove below the top of its rectangle.
    class Sum
    {
    public:
        explicit Sum(const LineHeights& heights) : FHeights(heights) {}
        void add(const TextLine& line)
        {
            FExtent.width = std::max(FExtent.width, line.width);
            FReachAbove = std::max(FReachAbove, line.inkAbove - FExtent.height);
            FExtent.height += FHeights.heightOf(line);
            FReachBelow = std::max(FReachBelow, FExtent.height + line.inkBelow);
            ++FExtent.lines;
        }
        TextExtent extent() const;

    private:
        const LineHeights& FHeights;
        TextExtent FExtent;
        int FReachAbove = 0;
        int FReachBelow = 0;
    };
    TextExtent extentOf(const TextLine* lines, std::size_t count) const
    {
        Sum sum(*this);
        for (std::size_t k = 0; k < count; ++k)
            sum.add(lines[k]);
        return sum.extent();
    }

    void clear() const;

private:
    struct Reach;

public:
    // What each piece (see Shaper::pieceEnd) of one text said about its line, by where it
    // starts: where it ended, whether it ended before the line did (then it ends there in any
    // line that holds it), whether a unit of it needs a look, and its reach once found.
    class Kept
    {
    private:
        friend class LineHeights;
        struct Piece;
        std::vector<std::uint32_t> FAt; // by position: 1 + the index of its piece, or 0
        std::vector<Piece> FPieces;

    public:
        Kept();
        ~Kept();
        Kept(Kept&&) noexcept;
        Kept& operator=(Kept&&) noexcept;
    };

private:
    // Where fonts and ink reach, in pixels from the baseline (up is negative).
    struct Reach
    {
        qreal ascent = 0;
        qreal descent = 0;
        qreal inkTop = 0;
        qreal inkBottom = 0;
    };
    // What a character alone says about its line: nothing beyond the engine's box (kPlain), that
    // its word must be laid out whole (kWhole), or the font reach FReaches[kind - kFirstFont].
    static constexpr std::uint8_t kUnknown = 0;
    static constexpr std::uint8_t kPlain = 1;
    static constexpr std::uint8_t kWhole = 2;
    static constexpr std::uint8_t kFirstFont = 3;

    // The script context of each piece of a line, found when first asked for.
    class Contexts;

    std::uint8_t kindOf(char16_t c) const;
    std::uint8_t findKind(char16_t c) const;
    Reach reachOf(QStringView text, const QString& prefix) const;
    const Reach& wordReach(QStringView word, QChar::Script context) const;
    // What the piece of text that starts at `at` adds to its line's reach: none (all zero), its
    // fonts' boxes, or its ink, as drawn in the script context the line gives it (context: set
    // to the one its ink was found in, Script_Common where it takes none).
    Reach pieceReach(QStringView text, qsizetype at, qsizetype end, Contexts& contexts, QChar::Script& context) const;
    bool needsLook(QStringView units) const;
    static void widen(Reach& reach, const Reach& by);
    void setFrom(const Reach& reach, TextLine& line) const;

    QFont FFont;
    Shaper* FShaper = nullptr;
    int FAscent = 0;
    int FLineHeight = 0;
    qreal FAscentF = 0;
    qreal FDescentF = 0;
    // Units below this come from the engine's font itself: a line of them needs no look.
    char16_t FPlainBelow = 0x20;
    mutable std::array<std::unique_ptr<std::uint8_t[]>, 256> FKinds;
    mutable std::vector<Reach> FReaches;
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view s) const noexcept { return std::hash<std::u16string_view>{}(s); }
    };
    mutable std::unordered_map<std::u16string, Reach, Hash, std::equal_to<>> FWords;
};

} // namespace text
