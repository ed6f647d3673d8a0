#pragma once

// Helpers shared by the tests of text: the font they measure with and pixel inspection.

#include "text/TextEngine.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRect>
#include <QString>

#include <cmath>
#include <ostream>

inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << " " << r.width() << " x " << r.height() << ")";
}

namespace text_test {

// An explicit font, so that results do not depend on the desktop's default.
inline QFont testFont()
{
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    return font;
}

// The width Qt gives one drawn line in font (tabs show nothing), rounded up to whole pixels.
inline int qtLineWidth(const QFont& font, QString line)
{
    line.remove(u'\t');
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(line)));
}

// The font the lines of a text are drawn in: that of the engine's tables of advances for text
// drawn from them, the shaped font otherwise.
inline const QFont& drawnFont(const text::TextEngine& engine, QStringView text)
{
    return engine.drawsFromTables(text) ? engine.font() : engine.shapedFont();
}

inline QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The smallest rectangle holding the pixels for which isInk(pixel) holds; count receives how
// many there are.
template <typename IsInk>
QRect inkBounds(const QImage& image, IsInk&& isInk, int* count = nullptr)
{
    QRect bounds;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image.pixel(x, y))) {
                bounds |= QRect(x, y, 1, 1);
                ++n;
            }
    if (count)
        *count = n;
    return bounds;
}

// The same for the pixels that are not the background colour.
inline QRect inkBounds(const QImage& image, QRgb background = qRgb(255, 255, 255), int* count = nullptr)
{
    return inkBounds(image, [background](QRgb pixel) { return pixel != background; }, count);
}

} // namespace text_test
