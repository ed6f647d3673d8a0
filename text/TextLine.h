#pragma once

#include <QtGlobal>

#include <cstdint>

namespace text {

// One line of word-wrapped text: where it starts in the text, how many UTF-16 units it takes
// (the space or line break that ended it not included), and its width in pixels.
//
// A line is as tall as the engine's line height unless a font taller than the engine's is used
// in it (see LineHeights): then it is grow pixels taller, growAbove of them above the engine's
// ascent. inkAbove and inkBelow are how many pixel rows its ink needs room for above its top and
// below its bottom (marks stacked over a letter, a keycap): those it reaches beyond the
// LineHeights::kFreeInk rows that take none, at most LineHeights::inkBound. All four are 0 for a
// line of the engine's font alone, the common case.
struct TextLine
{
    qsizetype start = 0;
    qsizetype length = 0;
    int width = 0;
    std::int16_t grow = 0;
    std::int16_t growAbove = 0;
    std::int16_t inkAbove = 0;
    std::int16_t inkBelow = 0;
};

// The size of a word-wrapped text: its widest line, its number of lines, how many pixel rows its
// ink reaches above its first line's top and below its last line's bottom (each at most
// LineHeights::inkBound), and its height: the room for that ink and its lines' heights.
struct TextExtent
{
    int width = 0;
    int lines = 0;
    int height = 0;
    int inkAbove = 0;
    int inkBelow = 0;
};

} // namespace text
