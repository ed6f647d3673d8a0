/*
 * Keeps each message's measured text size in one 32-bit entry, indexed by message, with sizes too
 * large for an entry kept in side maps. BeginPass must run before a pass's Measure calls and
 * decides what the entries still hold. Measure answers packed entries inline and hands everything
 * else to MeasureAndKeep.
 */
#include "chat_view/MeasureCache.h"

#include "platform/DrawText.h"
#include "toolkit/TStringList.h"

namespace chat_view {

void MeasureCache::BeginPass(const LayoutKey& key)
{
    // A key that cannot keep the old measurements forgets them all; if only the wrap width
    // changed, just the entries marked as depending on it are forgotten.
    if (!key.keepsMeasurementsOf(FKey)) {
        FSizes.clear();
        FLargeSizes.clear();
        FLargeWidthDependent.clear();
    } else if (key.wrapWidth != FKey.wrapWidth) {
        for (std::size_t i = 0; i < FSizes.size(); ++i) {
            // kNotKept is above kLarge, so an entry already forgotten fails the first test and is
            // left as it is.
            if ((FSizes[i] < kLarge && (FSizes[i] & kWidthDependent))
                || (FSizes[i] == kLarge && FLargeWidthDependent.count(i))) {
                FSizes[i] = kNotKept;
            }
        }
        for (std::size_t i : FLargeWidthDependent)
            FLargeSizes.erase(i);
        FLargeWidthDependent.clear();
    }
    FKey = key;
}

void MeasureCache::MeasureAndKeep(std::size_t i, TCanvas& canvas, QStringView text, RECT& R, UINT format)
{
    if (i < FSizes.size() && FSizes[i] == kLarge) {
        const auto& [w, h] = FLargeSizes.at(i);
        R.right = R.left + w;
        R.bottom = R.top + h;
        return;
    }
    DrawTextW(canvas.Handle(), text.data(), static_cast<int>(text.size()), &R, format | DT_CALCRECT);
    // Only an index at the end or one past it is kept, so FSizes has no gaps; a larger index is
    // measured but not remembered.
    if (i > FSizes.size())
        return;
    const int w = R.right - R.left;
    const int h = R.bottom - R.top;
    std::uint32_t entry = kNotKept;
    const bool widthDependent = text::TextEngine::mayBreak(text);
    // w below 0xFFFE keeps a packed entry from equalling kLarge or kNotKept; e.g. 200 by 34 packs
    // to 0x00C80022, or 0x00C88022 when width-dependent. A negative size stays kNotKept.
    if (w >= 0 && h >= 0 && w < 0xFFFE && h <= kLargest) {
        entry = (static_cast<std::uint32_t>(w) << 16) | static_cast<std::uint32_t>(h);
        if (widthDependent)
            entry |= kWidthDependent;
    } else if (w >= 0 && h >= 0) {
        entry = kLarge;
        FLargeSizes[i] = {w, h};
        if (widthDependent)
            FLargeWidthDependent.insert(i);
    }
    if (i == FSizes.size())
        FSizes.push_back(entry);
    else
        FSizes[i] = entry;
}

} // namespace chat_view
