#pragma once

#include "platform/DeviceContext.h"
#include "platform/Types.h"

// Draws a rectangle with rounded corners, outlined with the device's pen and filled with its
// brush. As with every rectangle the drawing services take, the right and bottom edges are
// excluded: the outline runs along columns left and right - 1 and rows top and bottom - 1.
// width and height are those of the ellipse that rounds the corners. A rectangle wholly outside
// the device's drawing area costs a comparison.
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
