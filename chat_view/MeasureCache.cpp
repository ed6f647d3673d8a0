#include "chat_view/MeasureCache.h"

#include "platform/DrawText.h"
#include "toolkit/TStringList.h"

void MeasureCache::BeginPass(const TStringList& list, HDC dc, int width, qreal devicePixelRatio)
{
    const bool same = list.RewriteCount() == FRewriteCount && static_cast<std::size_t>(list.Count()) >= FSizes.size()
                      && width == FWidth && devicePixelRatio == FDevicePixelRatio && dc->font() == FFont
                      && dc->font().key() == FFont.key();
    if (same)
        return;
    FSizes.clear();
    FRewriteCount = list.RewriteCount();
    FWidth = width;
    FDevicePixelRatio = devicePixelRatio;
    FFont = dc->font();
}

void MeasureCache::Measure(int index, HDC dc, QStringView text, RECT& R, UINT format)
{
    const auto i = static_cast<std::size_t>(index);
    if (i < FSizes.size() && FSizes[i] != kNotKept) {
        R.right = R.left + static_cast<int>(FSizes[i] >> 16);
        R.bottom = R.top + static_cast<int>(FSizes[i] & 0xFFFF);
        return;
    }
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &R, format | DT_CALCRECT);
    if (i != FSizes.size())
        return;
    const int w = R.right - R.left;
    const int h = R.bottom - R.top;
    const bool fits = w >= 0 && h >= 0 && w < 0xFFFF && h < 0xFFFF;
    FSizes.push_back(fits ? (static_cast<std::uint32_t>(w) << 16) | static_cast<std::uint32_t>(h) : kNotKept);
}
