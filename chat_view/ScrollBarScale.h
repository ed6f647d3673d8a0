#pragma once

#include <cstdint>

namespace chat_view {

// Maps the transcript's content positions, which are 64-bit, onto the 32-bit range of its
// vertical scroll bar and back.
//
// A content height that the bar can hold (up to 2^31 - 1 pixels) is given to the bar as it is:
// the range is 0 to the content height, the page is the client height and the thumb's position
// is the scroll position, pixel for pixel. A taller content is scaled: the bar counts in units
// of several pixels, so that its range stays within 2^30, and its page is the client height in
// those units. The thumb's positions then map linearly onto the scroll positions with both ends
// exact: the thumb at the top is position 0 and the thumb at its lowest is the bottom of the
// content, so dragging the thumb to either end reaches the first or the newest message.
//
//     content    0 ............................................ ContentHeight - Page
//                |                                                       |
//     bar        0 .......................... BarMax - max(BarPage - 1, 0)
class ScrollBarScale
{
public:
    ScrollBarScale() = default;
    // pageHeight below 0 counts as 0.
    ScrollBarScale(std::int64_t contentHeight, int pageHeight);

    // Whether the content is too tall for the bar to count in pixels.
    bool Scaled() const { return FScaled; }

    // The bar's range (0 to BarMax) and page, as SetScrollInfo takes them.
    int BarMax() const { return FBarMax; }
    std::uint32_t BarPage() const { return FBarPage; }

    // The thumb position that shows scroll position position. Unscaled, the position itself.
    int ToBar(std::int64_t position) const;
    // The scroll position that the thumb at barPosition stands for (the track position while the
    // thumb is dragged). Unscaled, barPosition itself.
    std::int64_t FromBar(int barPosition) const;

private:
    bool FScaled = false;
    int FBarMax = 0;
    std::uint32_t FBarPage = 0;
    // The last position of the thumb and of the content, where scaled.
    int FBarLast = 0;
    std::int64_t FContentLast = 0;
};

} // namespace chat_view
