#pragma once

#include <QtGlobal>

namespace text {

// One line of word-wrapped text: where it starts in the text, how many UTF-16 units it takes
// (the space or line break that ended it not included), and its width in pixels.
struct TextLine
{
    qsizetype start = 0;
    qsizetype length = 0;
    int width = 0;
};

// The size of a word-wrapped text: its widest line and its number of lines.
struct TextExtent
{
    int width = 0;
    int lines = 0;
};

} // namespace text
