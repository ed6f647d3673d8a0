/*
 * Draws a QFrame as a raised panel with a filled button-coloured background and, on top of it, an
 * optional caption centred on one line. Both setters ignore equal values; otherwise they repaint
 * and emit.
 */
#include "toolkit/TPanel.h"

#include "toolkit/PanelAccessible.h"

#include <QPainter>

TPanel::TPanel(QWidget* AOwner) : QFrame(AOwner)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    PanelAccessible::InstallFactory();
}

void TPanel::SetShowCaption(bool Value)
{
    if (Value == FShowCaption)
        return;
    FShowCaption = Value;
    update();
    Q_EMIT showCaptionChanged(Value);
}

void TPanel::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    update();
    Q_EMIT captionChanged(Value);
}

void TPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // The caption is painted after the frame, so it lies over it. Nothing is drawn when the
    // caption is empty or hidden.
    if (FShowCaption && !FCaption.isEmpty()) {
        QPainter painter(this);
        painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextSingleLine, FCaption);
    }
}
