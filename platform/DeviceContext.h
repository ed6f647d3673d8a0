#pragma once

#include "text/TextEngine.h"

#include <QColor>
#include <QFont>
#include <QRect>

#include <memory>

class QPainter;

// What the drawing services draw with: the painter of the surface being painted (none while
// only measuring), the selected font, pen and brush, and the text colours. The region that
// drawing can reach is kept as a rectangle so that calls wholly outside it cost a comparison.
class DeviceContext
{
public:
    DeviceContext();
    explicit DeviceContext(QPainter* painter, const QRect& clip);

    QPainter* painter() const { return FPainter; }
    const QRect& clip() const { return FClip; }
    // Whether drawing within rows top..bottom - 1 and columns left..right - 1 can show.
    bool reaches(int left, int top, int right, int bottom) const
    {
        return FPainter && left <= FClip.right() && right > FClip.left() && top <= FClip.bottom() && bottom > FClip.top();
    }

    void selectFont(const QFont& font);
    const QFont& font() const { return FEngine->font(); }
    const text::TextEngine& textEngine() const { return *FEngine; }

    QColor textColor = Qt::black;
    QColor backgroundColor = Qt::white;
    bool opaqueBackground = true;
    QColor brushColor = Qt::white;
    QColor penColor = Qt::black;
    int penWidth = 1;

private:
    QPainter* FPainter = nullptr;
    QRect FClip;
    QFont FSelectedFont;
    std::shared_ptr<const text::TextEngine> FEngine;
};

using HDC = DeviceContext*;
