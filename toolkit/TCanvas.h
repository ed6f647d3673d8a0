#pragma once

#include "platform/DeviceContext.h"
#include "toolkit/Export.h"
#include "toolkit/TColor.h"
#include "toolkit/TFont.h"

#include <QPalette>

#include <optional>

class QPainter;

struct TBrush
{
    TColor Color = clWhite;
};

struct TPen
{
    TColor Color = clBlack;
    int Width = 1;
};

// The drawing surface of a control while it paints: a font, a brush and a pen, and the device
// handle that the drawing services take, with all three selected and an opaque text background
// in the brush colour.
class CHAT_EXPORT TCanvas
{
public:
    explicit TCanvas(const QPalette& palette);

    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value);
    TBrush Brush;
    TPen Pen;

    // The device handle, with the canvas's current font, brush and pen.
    HDC Handle()
    {
        if (FFontSelected && FFont.Color == FSelected.TextColor && Brush.Color == FSelected.Brush.Color
            && Pen.Color == FSelected.Pen.Color && Pen.Width == FSelected.Pen.Width)
            return &Device();
        return SelectIntoHandle();
    }

    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);

    // Paint steps run between these: the canvas draws on painter, within clip.
    void BeginPaint(QPainter* painter, const QRect& clip, const QPalette& palette);
    void EndPaint();

private:
    DeviceContext& Device() { return FDevice ? *FDevice : FMeasuringDevice; }
    QColor ColorOf(TColor color) const { return ColorToQColor(color, FPalette); }
    HDC SelectIntoHandle();

    QPalette FPalette;
    std::optional<DeviceContext> FDevice;
    DeviceContext FMeasuringDevice;
    TFont FFont;
    bool FFontSelected = false;
    // The text colour, brush and pen as last selected into the device.
    struct
    {
        TColor TextColor = clWindowText;
        TBrush Brush;
        TPen Pen;
    } FSelected;
};
