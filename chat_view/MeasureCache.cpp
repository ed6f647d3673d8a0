#include "chat_view/MeasureCache.h"

#include "platform/DrawText.h"
#include "toolkit/TStringList.h"

#include <algorithm>

namespace chat_view {

void MeasureCache::BeginPass(const LayoutKey& key)
{
    if (!key.keepsMeasurementsOf(FKey)) {
        FSizes.clear();
        FLargeSizes.clear();
        FLargeWidthDependent.clear();
    } else if (key.wrapWidth != FKey.wrapWidth || key.lineLimit != FKey.lineLimit) {
        // A text that does not depend on the width is still measured again where it is wider
        // than the new limit, which breaks it.
        const std::uint32_t limit = static_cast<std::uint32_t>(std::max(key.lineLimit, 0));
        for (std::size_t i = 0; i < FSizes.size(); ++i) {
            if (FSizes[i] < kLarge && ((FSizes[i] & kWidthDependent) || (FSizes[i] >> 16) > limit))
                FSizes[i] = kNotKept;
        }
        for (auto it = FLargeSizes.begin(); it != FLargeSizes.end();) {
            if (FLargeWidthDependent.count(it->first) || std::uint32_t(std::max(it->second.first, 0)) > limit) {
                FSizes[it->first] = kNotKept;
                it = FLargeSizes.erase(it);
            } else {
                ++it;
            }
        }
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
    HDC dc = canvas.Handle();
    const int limit = dc->lineLimit;
    dc->lineLimit = FKey.lineLimit;
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &R, format | DT_CALCRECT);
    dc->lineLimit = limit;
    if (i > FSizes.size())
        return;
    const int w = R.right - R.left;
    const int h = R.bottom - R.top;
    std::uint32_t entry = kNotKept;
    // A text with no break depends on the width only where the limit broke it into lines; one
    // it leaves whole is forgotten when a new limit is narrower than it (BeginPass).
    const bool widthDependent = text::TextEngine::mayBreak(text) || h > dc->textEngine().lineHeight();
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
