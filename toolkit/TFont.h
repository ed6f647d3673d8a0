#pragma once

#include "toolkit/TColor.h"

#include <QFont>

// A font with its colour.
struct TFont
{
    QFont Font;
    TColor Color = clWindowText;

    friend bool operator==(const TFont& a, const TFont& b) { return a.Color == b.Color && a.Font == b.Font; }
};
