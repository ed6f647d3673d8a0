#include "chat_view/MeasureCache.h"

#include "platform/DrawText.h"
#include "toolkit/TStringList.h"

void MeasureCache::BeginPass(const TStringList& list, HDC dc, int width, qreal devicePixelRatio)
{
    const bool sameContent = list.RewriteCount() == FRewriteCount
                             && static_cast<std::size_t>(list.Count()) >= FSizes.size()
                             && devicePixelRatio == FDevicePixelRatio && dc->font() == FFont
                             && dc->font().key() == FFont.key();
    if (!sameContent) {
        FSizes.clear();
        FRewriteCount = list.RewriteCount();
        FDevicePixelRatio = devicePixelRatio;
        FFont = dc->font();
    } else if (width != FWidth) {
        for (std::size_t i = 0; i < FSizes.size(); ++i) {
            if (FSizes[i] & kWidthDependent)
                FSizes[i] = kNotKept;
        }
    }
    FWidth = width;
}

void MeasureCache::MeasureAndKeep(std::size_t i, HDC dc, QStringView text, RECT& R, UINT format)
{
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &R, format | DT_CALCRECT);
    if (i > FSizes.size())
        return;
    const int w = R.right - R.left;
    const int h = R.bottom - R.top;
    std::uint32_t entry = kNotKept;
    if (w >= 0 && h >= 0 && w < 0xFFFF && h <= kLargest) { // larger sizes are measured every time
        entry = (static_cast<std::uint32_t>(w) << 16) | static_cast<std::uint32_t>(h);
        if (platform::TextEngine::mayBreak(text))
            entry |= kWidthDependent;
    }
    if (i == FSizes.size())
        FSizes.push_back(entry);
    else
        FSizes[i] = entry;
}
