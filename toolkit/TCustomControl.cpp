#include "toolkit/TCustomControl.h"

#include "platform/Messages.h"
#include "platform/ScrollBar.h"
#include "toolkit/TCanvas.h"
#include "toolkit/TApplication.h"
#include "toolkit/VirtualKeys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

TCustomControl::TCustomControl(QWidget* AOwner) : QAbstractScrollArea(AOwner), FCanvas(std::make_unique<TCanvas>(palette()))
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    viewport()->setFocusPolicy(Qt::NoFocus);
    FClientSize = viewport()->size();
}

TCustomControl::~TCustomControl() = default;

LRESULT TCustomControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage message{Msg, WParam, LParam, 0};
    WndProc(message);
    return message.Result;
}

HWND TCustomControl::Handle()
{
    HandleNeeded();
    return this;
}

void TCustomControl::HandleNeeded()
{
    if (FHandleCreated)
        return;
    FHandleCreated = true;
    TCreateParams params;
    CreateParams(params);
    if (params.Style & WS_VSCROLL)
        platform::CreateVerticalScrollBar(this, [this](WPARAM command) { Perform(WM_VSCROLL, command, 0); });
}

void TCustomControl::CreateParams(TCreateParams& /*Params*/) {}

void TCustomControl::WndProc(TMessage& Message)
{
    // Default processing: no message wants anything beyond its zero result.
    Message.Result = 0;
}

int TCustomControl::ClientWidth() const { return viewport()->width(); }
int TCustomControl::ClientHeight() const { return viewport()->height(); }

void TCustomControl::Invalidate()
{
    ++FRepaintRequests;
    if (FPaintRequested)
        return;
    FPaintRequested = true;
    viewport()->update();
}

bool TCustomControl::CanFocus() const
{
    return isVisible() && isEnabled() && window()->isEnabled();
}

void TCustomControl::SetFocus() { setFocus(Qt::OtherFocusReason); }

void TCustomControl::SetTabStop(bool Value)
{
    const bool changed = Value != FTabStop;
    FTabStop = Value;
    // Tab reaches a tab stop; a click gives the focus only through Click.
    setFocusPolicy(Value ? Qt::TabFocus : Qt::NoFocus);
    if (changed)
        Q_EMIT tabStopChanged(Value);
}

TFont TCustomControl::Font() const { return TFont{font(), clWindowText}; }

void TCustomControl::Paint() {}

void TCustomControl::Resize() {}

void TCustomControl::FontChanged()
{
    Invalidate();
}

void TCustomControl::Click()
{
    if (OnClick)
        OnClick(this);
}

bool TCustomControl::DoMouseWheel(Qt::KeyboardModifiers, int, QPoint) { return false; }

void TCustomControl::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint, int) {}

void TCustomControl::MouseMove(Qt::KeyboardModifiers, QPoint) {}

void TCustomControl::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {}

void TCustomControl::ContextPopup(QPoint, bool) {}

bool TCustomControl::event(QEvent* event)
{
    try {
        return DispatchEvent(event);
    } catch (...) {
        TApplication::HandleEscapedException();
        return true;
    }
}

bool TCustomControl::viewportEvent(QEvent* event)
{
    try {
        return QAbstractScrollArea::viewportEvent(event);
    } catch (...) {
        TApplication::HandleEscapedException();
        return true;
    }
}

bool TCustomControl::DispatchEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::Show:
        HandleNeeded();
        break;
    case QEvent::KeyPress:
        DispatchKey(static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::FontChange:
        FontChanged();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        // Colours come from the palette, which a style or a style sheet may set too.
        Invalidate();
        break;
    case QEvent::Wheel:
        // Wheel input sent to the control itself (from its scroll bar, or handed over by the
        // window) rather than to its client area.
        wheelEvent(static_cast<QWheelEvent*>(event));
        return event->isAccepted();
    default:
        break;
    }
    return QAbstractScrollArea::event(event);
}

void TCustomControl::DispatchKey(QKeyEvent* event)
{
    const WPARAM key = VirtualKeyFromQt(event->key());
    const LRESULT wants = Perform(WM_GETDLGCODE, key, 0);
    const bool ctrlOrAlt = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);

    // Dialog keys: Tab moves along the tab order and the arrows to the previous or next
    // control, unless the control claims them.
    if (key == VK_TAB && !ctrlOrAlt && !(wants & (DLGC_WANTTAB | DLGC_WANTALLKEYS))) {
        const bool backwards = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        focusNextPrevChild(!backwards);
        return;
    }
    if ((key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN)
        && !(wants & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))) {
        focusNextPrevChild(key == VK_RIGHT || key == VK_DOWN);
        return;
    }
    if (key == 0) {
        event->ignore();
        return;
    }
    const LPARAM repeat = event->isAutoRepeat() ? (LPARAM(1) << 30) | 1 : 1;
    FKeyShift = event->modifiers();
    Perform(WM_KEYDOWN, key, repeat);
    FKeyShift = {};
    event->accept();
}

void TCustomControl::keyPressEvent(QKeyEvent* event) { DispatchKey(event); }

void TCustomControl::paintEvent(QPaintEvent* event)
{
    FPaintRequested = false;
    QWidget* client = viewport();
    QPainter painter(client);
    // The client area shows the control's background wherever the paint step draws nothing: its
    // palette's brush for its background role. Both come from the parent unless set on the
    // control (a style sheet's background sets that brush), so by default it is the parent's
    // colour.
    painter.fillRect(event->rect(), palette().brush(backgroundRole()));
    FCanvas->BeginPaint(&painter, event->rect(), palette());
    try {
        Paint();
    } catch (...) {
        FCanvas->EndPaint();
        throw;
    }
    FCanvas->EndPaint();
}

void TCustomControl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const QSize client = viewport()->size();
    if (client == FClientSize)
        return;
    FClientSize = client;
    Resize();
}

void TCustomControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        FLeftButtonDown = true;
    event->accept();
    const QPoint pos = event->position().toPoint();
    const bool third = FDoubleClicked && event->button() == Qt::LeftButton
                       && event->timestamp() - FDoubleClickTime < quint64(QApplication::doubleClickInterval())
                       && (pos - FDoubleClickPos).manhattanLength() < QApplication::startDragDistance();
    FDoubleClicked = false;
    MouseDown(event->button(), event->modifiers(), pos, third ? 3 : 1);
}

void TCustomControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click: a press as any other, counted as the second.
    if (event->button() == Qt::LeftButton) {
        FLeftButtonDown = true;
        FDoubleClicked = true;
        FDoubleClickTime = event->timestamp();
        FDoubleClickPos = event->position().toPoint();
    }
    event->accept();
    MouseDown(event->button(), event->modifiers(), event->position().toPoint(), 2);
}

void TCustomControl::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    MouseMove(event->modifiers(), event->position().toPoint());
}

void TCustomControl::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    ContextPopup(event->pos(), event->reason() == QContextMenuEvent::Keyboard);
}

void TCustomControl::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = FLeftButtonDown && event->button() == Qt::LeftButton
                         && viewport()->rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        FLeftButtonDown = false;
    event->accept();
    if (clicked)
        Click();
    MouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

void TCustomControl::wheelEvent(QWheelEvent* event)
{
    // Wheel deltas come in eighths of a degree, 120 a notch, positive away from the user;
    // touchpads that report pixels scroll by those pixels.
    const QPoint pixels = event->pixelDelta();
    const int delta = !pixels.isNull() ? pixels.y() : event->angleDelta().y();
    if (delta != 0 && DoMouseWheel(event->modifiers(), delta, event->position().toPoint())) {
        event->accept();
        return;
    }
    event->ignore();
    if (!event->spontaneous() && parentWidget())
        QApplication::sendEvent(parentWidget(), event);
}

void TCustomControl::scrollContentsBy(int, int)
{
    // The control scrolls by painting at its own scroll position; the viewport never moves.
}
