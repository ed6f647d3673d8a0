#include "text/GlyphTable.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace text {

GlyphTable::GlyphTable(const QFont& font) : FFont(font)
{
    FLatinFast = true;
    for (char16_t c = 0; c < kLatinEnd; ++c) {
        FLatin[c] = advance(CharClass::Latin, c);
        if (CharClass::slot(c) != CharClass::NotSimple && FLatin[c] != advance(CharClass::Common, c))
            FLatinFast = false;
    }
    for (char16_t c = 0; c < FAscii.size(); ++c)
        FAscii[c] = (c <= u' ' || c == 0x7F) ? kNotAlone : FLatin[c];
}

std::int32_t GlyphTable::plainAdvance(const QString& text) const
{
    const qreal advance = QFontMetricsF(FFont).horizontalAdvance(text);
    return static_cast<std::int32_t>(std::lround(advance * 64));
}

std::int32_t* GlyphTable::newPage(CharClass::Slot slot, int page) const
{
    auto values = std::make_unique<std::int32_t[]>(256);
    std::fill(values.get(), values.get() + 256, kNotMeasured);
    FPages[slot][page] = std::move(values);
    return FPages[slot][page].get();
}

std::int32_t GlyphTable::measureAdvance(CharClass::Slot slot, char16_t c) const
{
    const std::uint8_t cls = CharClass::of(c);
    const auto own = CharClass::Slot(cls & CharClass::SlotMask);
    if ((cls & CharClass::Invisible) || c == u'\r' || c == u'\n' || own == CharClass::NotSimple)
        return 0; // shows nothing, or never looked up here
    std::int32_t value = 0;
    const char16_t before = CharClass::representative(slot);
    if (own != CharClass::Common || before == 0) {
        value = static_cast<std::int32_t>(std::lround(QFontMetricsF(FFont).horizontalAdvance(QChar(c)) * 64));
    } else {
        // A character of no script, as it measures after one of the slot's script.
        const QString prefix(QChar{before});
        value = plainAdvance(prefix + QChar(c)) - plainAdvance(prefix);
    }
    // A character reported with a negative advance counts as taking no room.
    return std::max(value, 0);
}

} // namespace text
