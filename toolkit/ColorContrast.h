#pragma once

#include <QColor>

// How well one colour reads over another, by the relative luminance and contrast ratio of the
// Web Content Accessibility Guidelines (sRGB, alpha not used).

// 0 for black to 1 for white.
double RelativeLuminance(const QColor& color);
// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter of the two: 1 for equal colours, 21 for black
// on white.
double ContrastRatio(const QColor& a, const QColor& b);

// The contrast normal text needs to be read.
constexpr double kReadableContrast = 4.5;

// preferred where it contrasts with background at least kReadableContrast, otherwise black or
// white, whichever contrasts more with background (black where both do equally).
QColor ReadableTextColor(const QColor& background, const QColor& preferred);
