/*
 * Holds the record that SetScrollInfo and GetScrollInfo exchange, with its fMask bits; the
 * static_assert pins the 28-byte size that GetScrollInfo checks cbSize against.
 */
#pragma once

#include "platform/Types.h"

// What SetScrollInfo and GetScrollInfo exchange about a scroll bar.
struct SCROLLINFO
{
    UINT cbSize = 0;
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
static_assert(sizeof(SCROLLINFO) == 28, "SCROLLINFO is seven 32-bit fields");

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
