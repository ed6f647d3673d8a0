#pragma once

#include "text/CharClass.h"

#include <QFont>
#include <QRawFont>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace text {

// The glyphs of simple characters (see CharClass) in one font set without shaping, by script
// slot: the font Qt takes each character's glyph from and its index there, found as Qt lays the
// character out where its advance is measured (on its own, or after a character of the slot's
// script for one of no script), and kept as characters are met.
class TableGlyphs
{
public:
    struct Glyph
    {
        // An index into fonts(), or kNone for a character that draws nothing.
        std::uint16_t font = kNone;
        std::uint32_t index = 0;
    };
    static constexpr std::uint16_t kNone = 0xFFFF;

    explicit TableGlyphs(const QFont& font);
    ~TableGlyphs();

    // The glyph of simple character c in a line of the script of slot context.
    Glyph glyph(CharClass::Slot context, char16_t c)
    {
        const CharClass::Slot own = CharClass::slot(c);
        const CharClass::Slot slot = own == CharClass::Common ? context : own;
        Page& page = FPages[slot][c >> 8];
        if (!page)
            page = newPage();
        Glyph& found = page[c & 0xFF];
        if (found.font == kNotFound)
            found = find(slot, c);
        return found;
    }

    const QRawFont& font(std::uint16_t index) const { return FFonts[index]; }

private:
    static constexpr std::uint16_t kNotFound = 0xFFFE;
    using Page = std::unique_ptr<Glyph[]>;
    static Page newPage();
    Glyph find(CharClass::Slot slot, char16_t c);

    QFont FFont;
    std::vector<QRawFont> FFonts;
    std::array<std::array<Page, 256>, CharClass::SlotCount> FPages;
};

} // namespace text
