#pragma once

#include "chat_view/LayoutKey.h"
#include "platform/DeviceContext.h"
#include "platform/Types.h"
#include "toolkit/RawArray.h"
#include "toolkit/TCanvas.h"

#include <QFont>
#include <QStringView>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

class TStringList;

namespace chat_view {

// Remembers the size of each message's measured text rectangle, so that a layout pass measures
// only what may have changed since the last one. What it remembers holds for one LayoutKey:
// appending keeps it, anything else that can change a measurement (a cleared or rewritten list,
// another font, format or device pixel ratio) forgets it all. A text with no place to break (no
// space, nothing of a script written without spaces) does not depend on the width; other texts
// are measured again when the wrapping width changes.
class MeasureCache
{
public:
    // Starts a layout pass under key.
    void BeginPass(const LayoutKey& key);

    // The same as DrawTextW(canvas.Handle(), text, R, format) with DT_CALCRECT in format, from
    // the cache where message index was measured before (and then without asking for the handle).
    void Measure(int index, TCanvas& canvas, QStringView text, RECT& R, UINT format)
    {
        const auto i = static_cast<std::size_t>(index);
        if (i < FSizes.size() && FSizes[i] < kLarge) {
            R.right = R.left + static_cast<int>(FSizes[i] >> 16);
            R.bottom = R.top + static_cast<int>(FSizes[i] & kLargest);
            return;
        }
        MeasureAndKeep(i, canvas, text, R, format);
    }

    // Makes room for count messages, so that a pass over them allocates nothing.
    void Reserve(std::size_t count) { FSizes.reserveMore(count > FSizes.size() ? count - FSizes.size() : 0); }

    std::size_t size() const { return FSizes.size(); }

private:
    // Takes a size kept apart for being large, or measures and keeps it.
    void MeasureAndKeep(std::size_t i, TCanvas& canvas, QStringView text, RECT& R, UINT format);

    // An entry holds the width in its high half and the height in the low 15 bits; the bit
    // between says the size holds for the key's wrapping width only. A size too large for an
    // entry (a text taller than 32,767 or wider than 65,533 pixels, which only very long
    // messages are) is kept in FLargeSizes, its entry saying so.
    static constexpr std::uint32_t kNotKept = 0xFFFFFFFF;
    static constexpr std::uint32_t kLarge = 0xFFFEFFFF;
    static constexpr std::uint32_t kWidthDependent = 0x8000;
    static constexpr int kLargest = 0x7FFF;

    RawArray<std::uint32_t> FSizes;
    std::unordered_map<std::size_t, std::pair<int, int>> FLargeSizes;
    std::unordered_set<std::size_t> FLargeWidthDependent;
    LayoutKey FKey;
};

} // namespace chat_view
