#pragma once

#include "toolkit/Export.h"

#include <QColor>
#include <QPalette>

#include <cstdint>

// A colour as 0x00BBGGRR, or a system colour: the high byte set and the low byte naming the
// palette entry.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSkyBlue = 0xF0CAA6;     // red 166, green 202, blue 240
constexpr TColor clMoneyGreen = 0xC0DCC0;  // red 192, green 220, blue 192

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000);
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnText = clSystemColor | 18;

// The palette entry a system colour stands for.
CHAT_EXPORT QPalette::ColorRole SystemColorRole(TColor color);

// The colour to paint with: a system colour is looked up in the palette.
CHAT_EXPORT QColor ColorToQColor(TColor color, const QPalette& palette);

// The colour of a QColor as 0x00BBGGRR; its alpha is not kept.
CHAT_EXPORT TColor QColorToColor(const QColor& color);
