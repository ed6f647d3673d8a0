#include "chat_view/ScrollBarScale.h"

#include <algorithm>
#include <climits>

namespace chat_view {

namespace {

// A scaled bar's range stays below this, which leaves the bar's own arithmetic (its range plus
// a page, the thumb's pixel position) far from the end of 32 bits.
constexpr std::int64_t kScaledRange = std::int64_t(1) << 30;

// a * b / c rounded to the nearest integer, for 0 <= a, b and 0 < c, without overflow.
std::int64_t mulDivRounded(std::int64_t a, std::int64_t b, std::int64_t c)
{
    const __int128 product = static_cast<__int128>(a) * b;
    return static_cast<std::int64_t>((product + c / 2) / c);
}

} // namespace

ScrollBarScale::ScrollBarScale(std::int64_t contentHeight, int pageHeight)
{
    const int page = std::max(pageHeight, 0);
    if (contentHeight <= INT_MAX) {
        FBarMax = static_cast<int>(contentHeight);
        FBarPage = static_cast<std::uint32_t>(page);
        return;
    }
    FScaled = true;
    const std::int64_t unit = (contentHeight + kScaledRange - 1) / kScaledRange;
    FBarMax = static_cast<int>((contentHeight + unit - 1) / unit);
    FBarPage = static_cast<std::uint32_t>(page / unit);
    // The bar's page never exceeds its range: the content is taller than any client height, by
    // more than a unit.
    FBarLast = FBarMax - static_cast<int>(std::max<std::int64_t>(std::int64_t(FBarPage) - 1, 0));
    FContentLast = contentHeight - page;
}

int ScrollBarScale::ToBar(std::int64_t position) const
{
    if (!FScaled)
        return static_cast<int>(std::clamp<std::int64_t>(position, INT_MIN, INT_MAX));
    if (position <= 0)
        return 0;
    if (position >= FContentLast)
        return FBarLast;
    return static_cast<int>(mulDivRounded(position, FBarLast, FContentLast));
}

std::int64_t ScrollBarScale::FromBar(int barPosition) const
{
    if (!FScaled)
        return barPosition;
    if (barPosition <= 0)
        return 0;
    if (barPosition >= FBarLast)
        return FContentLast;
    return mulDivRounded(barPosition, FContentLast, FBarLast);
}

} // namespace chat_view
