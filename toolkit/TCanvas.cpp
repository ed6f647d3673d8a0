#include "toolkit/TCanvas.h"

#include "platform/RoundRect.h"

TCanvas::TCanvas(const QPalette& palette) : FPalette(palette) {}

void TCanvas::BeginPaint(QPainter* painter, const QRect& clip, const QPalette& palette)
{
    FPalette = palette;
    FDevice.emplace(painter, clip);
    FFontSelected = false;
    FBrushColor = FPenColor = QColor(); // the palette may have changed
}

void TCanvas::EndPaint()
{
    FDevice.reset();
    FFontSelected = false;
}

HDC TCanvas::Handle()
{
    DeviceContext& dc = FDevice ? *FDevice : FMeasuringDevice;
    if (!FFontSelected || !(FSelectedFont == Font)) {
        FSelectedFont = Font;
        FFontSelected = true;
        dc.selectFont(Font.Font);
        dc.textColor = ColorToQColor(Font.Color, FPalette);
    }
    if (Brush.Color != FSelectedBrush || !FBrushColor.isValid()) {
        FSelectedBrush = Brush.Color;
        FBrushColor = ColorToQColor(Brush.Color, FPalette);
    }
    if (Pen.Color != FSelectedPen || !FPenColor.isValid()) {
        FSelectedPen = Pen.Color;
        FPenColor = ColorToQColor(Pen.Color, FPalette);
    }
    dc.brushColor = FBrushColor;
    dc.backgroundColor = FBrushColor;
    dc.opaqueBackground = true;
    dc.penColor = FPenColor;
    dc.penWidth = Pen.Width;
    return &dc;
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
    ::RoundRect(Handle(), X1, Y1, X2, Y2, X3, Y3);
}
