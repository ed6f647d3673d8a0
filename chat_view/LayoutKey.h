#pragma once

#include <QtGlobal>

#include <cstdint>

namespace chat_view {

// What a layout of the transcript was derived from: the message list's content (how often it
// was rewritten, and its length), the text engine (the font), the width the texts were wrapped
// at, the measuring format and the device pixel ratio. The recorded tops, and the measured sizes
// the layout pass remembers, hold for one key: a paint whose key is not the one of the last
// layout pass lays out again, and the measurement cache forgets what no longer holds.
struct LayoutKey
{
    std::uint64_t rewriteCount = ~std::uint64_t(0);
    int count = -1;
    const void* engine = nullptr;
    int wrapWidth = -1;
    std::uint32_t format = 0; // DT_ flags (the platform's UINT)
    qreal devicePixelRatio = 0;

    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;

    // Whether sizes measured under earlier still hold under this key for the messages they
    // were measured for, except that texts that can break must be measured again when the
    // wrapping width differs. Appending keeps every earlier measurement.
    bool keepsMeasurementsOf(const LayoutKey& earlier) const
    {
        return rewriteCount == earlier.rewriteCount && count >= earlier.count && engine == earlier.engine
               && format == earlier.format && devicePixelRatio == earlier.devicePixelRatio;
    }
};

} // namespace chat_view
