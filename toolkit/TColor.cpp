/*
 * Converts between TColor and QColor, looking up system colours in the palette by role.
 */
#include "toolkit/TColor.h"

#include "toolkit/ColorComponents.h"

QPalette::ColorRole SystemColorRole(TColor color)
{
    // Only the low byte names the entry; an unknown entry falls back to the window colour.
    switch (color & 0xFF) {
    case 5: return QPalette::Base;
    case 8: return QPalette::WindowText;
    case 15: return QPalette::Button;
    case 18: return QPalette::ButtonText;
    default: return QPalette::Window;
    }
}

QColor ColorToQColor(TColor color, const QPalette& palette)
{
    if ((color & clSystemColor) == clSystemColor)
        return palette.color(SystemColorRole(color));
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

TColor QColorToColor(const QColor& color)
{
    // toRgb converts colours of other specs first, so the channels read here are RGB values.
    const QColor rgb = color.toRgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}
