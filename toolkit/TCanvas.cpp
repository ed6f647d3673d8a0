/*
 * Keeps the font, brush and pen a control paints with, and pushes them into the device context
 * only when they differ from what was last selected there. BeginPaint and EndPaint bracket each
 * paint; outside them, drawing goes to the measuring device.
 */
#include "toolkit/TCanvas.h"

#include "platform/RoundRect.h"

TCanvas::TCanvas(const QPalette& palette) : FPalette(palette) {}

void TCanvas::BeginPaint(QPainter* painter, const QRect& clip, const QPalette& palette)
{
    FPalette = palette;
    FDevice.emplace(painter, clip);
    FFontSelected = false;
}

void TCanvas::EndPaint()
{
    FDevice.reset();
    FFontSelected = false;
}

void TCanvas::SetFont(const TFont& Value)
{
    if (FFontSelected && Value.Font == FFont.Font) {
        FFont.Color = Value.Color; // the font stays selected; the colour is set with the next handle
        return;
    }
    FFont = Value;
    FFontSelected = false;
}

HDC TCanvas::SelectIntoHandle()
{
    DeviceContext& dc = Device();
    // Selecting the font is skipped while the same font is still selected, but the colours, brush
    // and pen are set on every call.
    if (!FFontSelected) {
        dc.selectFont(FFont.Font);
        FFontSelected = true;
    }
    dc.textColor = ColorOf(FFont.Color);
    FSelected.TextColor = FFont.Color;
    const QColor brush = ColorOf(Brush.Color);
    dc.brushColor = brush;
    dc.backgroundColor = brush;
    dc.opaqueBackground = true;
    dc.penColor = ColorOf(Pen.Color);
    dc.penWidth = Pen.Width;
    FSelected.Brush = Brush;
    FSelected.Pen = Pen;
    return &dc;
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
    ::RoundRect(Handle(), X1, Y1, X2, Y2, X3, Y3);
}
