#pragma once

#include "toolkit/TColor.h"

// The red, green and blue parts of a TColor of 0x00BBGGRR, and a TColor made of them, under the
// platform's names. Kept out of TColor.h so that a program including the control's header does
// not get these names.
constexpr int GetRValue(TColor c) { return c & 0xFF; }
constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }
constexpr TColor RGB(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
