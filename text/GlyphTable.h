#pragma once

#include "text/CharClass.h"

#include <QFont>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>

namespace text {

// The advances of simple characters (see CharClass) in one font, by script: a character of no
// particular script measures as it does after a character of the script of the line around it.
// Characters are measured as they are first met, in pages of 256 made as their characters are
// met. For Latin-1 and Latin Extended-A there is also a table that needs no script, and for
// ASCII a sum that tells at once whether a text takes one line at any width.
class GlyphTable
{
public:
    // The end of Latin-1 and Latin Extended-A, which have a table of their own (see latin()).
    static constexpr char16_t kLatinEnd = 0x180;

    // What a look over a text's characters finds out about them, and from it which texts the
    // tables serve: this is the one place that decides it.
    struct Scan
    {
        std::uint8_t flags = 0; // the union of their classes' flags (see CharClass)
        bool simple = true;     // every character is simple
        bool latin = false;     // some character is a Latin letter
        bool supplementary = false;
        char16_t highest = 0;

        explicit Scan(QStringView text)
        {
            for (QChar c : text) {
                const std::uint8_t cls = CharClass::of(c.unicode());
                const auto slot = CharClass::Slot(cls & CharClass::SlotMask);
                flags |= cls;
                simple &= slot != CharClass::NotSimple;
                latin |= slot == CharClass::Latin;
                supplementary |= c.isHighSurrogate();
                highest = std::max(highest, c.unicode());
            }
        }

        // Measured from the tables: made of simple characters, and not right-to-left text with
        // Latin letters in it (that is shaped, and shaping joins some Latin letters into
        // ligatures).
        bool measured() const { return simple && !((flags & CharClass::RightToLeft) && latin); }
        // Also drawn from the glyphs the tables' advances come from: written left to right (Qt
        // sets right-to-left text in visual order only when it shapes it).
        bool drawn() const { return measured() && !(flags & CharClass::RightToLeft); }
        // Measured from the Latin table alone, where the font allows it (see latinFast()).
        bool latinOnly() const { return measured() && highest < kLatinEnd; }
        // A hard line of such a text that is not measured from the tables is, where it is made of
        // simple characters without Latin letters (which the shaped font may join).
        bool measuredAlone() const { return simple && !latin; }
    };

    // Whether text is measured from the tables, and whether it is drawn from them.
    static bool measures(QStringView text) { return Scan(text).measured(); }
    static bool draws(QStringView text) { return Scan(text).drawn(); }

    // font: the font simple text is set in (kerning off, without shaping).
    explicit GlyphTable(const QFont& font);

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

    // Latin-1 and Latin Extended-A in a Latin line. Where they measure the same with no script
    // around them (latinFast()), texts made only of them need no script at all.
    bool latinFast() const { return FLatinFast; }
    const std::array<std::int32_t, kLatinEnd>& latin() const { return FLatin; }

    // The width in pixels of a text of printable ASCII without a space, which is one line at
    // any width, or -1 for any other text. Qt's look for ASCII runs many units at a time; the
    // sum itself tells whether it met a space or a control character.
    int aloneAsciiWidth(QStringView text) const
    {
        if (!FLatinFast || text.size() > kMostAlone || !QtPrivate::isAscii(text))
            return -1;
        std::int64_t sum = 0;
        for (QChar c : text)
            sum += FAscii[c.unicode()];
        return sum < kNotAlone ? static_cast<int>(std::min<std::int64_t>((sum + 63) >> 6, INT_MAX)) : -1;
    }

private:
    // Pages are made as their characters are met, and each character measured when first met.
    static constexpr std::int32_t kNotMeasured = -1;
    std::int32_t* newPage(CharClass::Slot slot, int page) const;
    std::int32_t measureAdvance(CharClass::Slot slot, char16_t c) const;
    std::int32_t plainAdvance(const QString& text) const;

    QFont FFont;
    bool FLatinFast = false;
    std::array<std::int32_t, kLatinEnd> FLatin{};
    // The advances of ASCII, where a space or a control character adds kNotAlone: a sum below
    // it is the width of a text that takes one line at any width. Texts of up to kMostAlone
    // units are summed so: their widths stay below kNotAlone (unless an advance exceeds 2^24 in
    // 1/64 pixel, 262,144 pixels), and kNotAlone times their length far below the sum's limit.
    static constexpr std::int64_t kNotAlone = std::int64_t(1) << 40;
    static constexpr qsizetype kMostAlone = 65535;
    std::array<std::int64_t, 128> FAscii{};
    // Advances by script slot and page of 256 characters, in 1/64 pixel.
    using Page = std::unique_ptr<std::int32_t[]>;
    mutable std::array<std::array<Page, 256>, CharClass::SlotCount> FPages;
};

} // namespace text
