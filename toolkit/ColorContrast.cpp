/*
 * Computes WCAG relative luminance from sRGB channels, the contrast ratio of two colours from it,
 * and by that ratio keeps the preferred text colour or falls back to black or white.
 */
#include "toolkit/ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(int channel)
{
    const double c = channel / 255.0;
    // Undoes the sRGB curve: channel 128 gives c ≈ 0.502, above 0.04045, so ((0.502 + 0.055) /
    // 1.055)^2.4 ≈ 0.216.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextColor(const QColor& background, const QColor& preferred)
{
    if (ContrastRatio(preferred, background) >= kReadableContrast)
        return preferred;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    return ContrastRatio(white, background) > ContrastRatio(black, background) ? white : black;
}
