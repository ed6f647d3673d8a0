#pragma once

#include <QFont>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// One line of word-wrapped text: where it starts in the text, how many UTF-16 units it takes
// (tabs included, the space or line break that ended it not), and its width in pixels.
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

// Breaks text into lines and measures it, for one font. Measuring and drawing both go through
// here, so a text always fits the rectangle it was measured into.
//
// The rules:
//  - CR, LF, CR-LF and LF-CR each end a line; a line break at the very end adds no empty line.
//  - Within a line, a break may come at any space. Lines are filled greedily: each takes as many
//    words as fit the width. The space at a break belongs to neither line; further spaces start
//    the next line. A word wider than the width is never split: it takes a line of its own.
//  - Every character is measured and drawn as it stands (no mnemonic prefixes); a tab is zero
//    wide and shows nothing. Empty text is one empty line.
//  - A line is as wide as Qt lays out its characters, rounded up to whole pixels. The font is
//    used with kerning off and without shaping for scripts that need none, so that a line of
//    simple characters is exactly the sum of their advances: texts made only of such characters
//    are measured from a table of advances, everything else by Qt, with the same result.
class TextEngine
{
public:
    // The shared engine for a font. Engines are cached and live as long as the program.
    static std::shared_ptr<const TextEngine> ForFont(const QFont& font);

    // The font as this engine measures and draws it.
    const QFont& font() const { return FFont; }
    int lineHeight() const { return FLineHeight; }
    int ascent() const { return FAscent; }

    // The extent of text wrapped at maxWidth pixels.
    TextExtent measure(QStringView text, int maxWidth) const;

    // The same, always asking Qt for every line's width; measure() must give the same answer.
    TextExtent measureWithQt(QStringView text, int maxWidth) const;

    // The lines of text wrapped at maxWidth pixels, appended to lines.
    void breakLines(QStringView text, int maxWidth, std::vector<TextLine>& lines) const;

    // The text of one line as it is drawn: tabs removed.
    static QString lineText(QStringView text, const TextLine& line);
    // A run of text as it is measured and drawn: tabs removed.
    static QString withoutTabs(QStringView run);

    // Whether measure() can use the table of advances for this text.
    bool hasTableAdvances(QStringView text) const;

    explicit TextEngine(const QFont& font);

private:
    static constexpr char16_t kTableEnd = 0x0180;
    static constexpr std::int32_t kNotInTable = -1;

    std::int32_t tableAdvance(char16_t c) const { return c < kTableEnd ? FAdvance[c] : kNotInTable; }
    class TableWidth;
    template <typename WidthOf, typename EmitLine>
    static void layout(QStringView text, int maxWidth, WidthOf&& widthOf, EmitLine&& emitLine);
    int qtWidth(QStringView run) const;
    // The width of a line of text whose characters are all in the table.
    int tableWidth(QStringView text) const;

    QFont FFont;
    int FLineHeight = 0;
    int FAscent = 0;
    // Advances in 1/64 pixel of the characters whose widths simply add up; kNotInTable elsewhere.
    std::array<std::int32_t, kTableEnd> FAdvance{};
};

} // namespace platform
