#pragma once

#include "platform/ScrollInfo.h"

#include <functional>

class QAbstractScrollArea;

// A window that can have standard scroll bars: a scroll area whose viewport is the client area.
using HWND = QAbstractScrollArea*;

namespace platform {

// Gives the window a standard vertical scroll bar beside its client area (the WS_VSCROLL
// style). The bar reports the user's work on it to onCommand as WM_VSCROLL wParam values.
void CreateVerticalScrollBar(HWND window, std::function<void(WPARAM)> onCommand);

} // namespace platform

// Sets the vertical scroll bar's range, page and position as fMask says, clamped as a standard
// bar clamps them, and returns the position. The bar is removed while its page covers its range
// and comes back when the range grows again; the client area then changes width before this
// returns. A window without a bar gets one.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);

// Fills what fMask asks for; SIF_TRACKPOS gives the dragged position while the thumb is dragged
// and the position otherwise. Returns 0 when the window has no vertical scroll bar, cbSize is not
// the record's size or fMask asks for nothing.
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);
