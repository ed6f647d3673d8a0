#pragma once

#include "platform/ScrollBar.h"
#include "toolkit/ControlLayout.h"
#include "toolkit/Export.h"
#include "toolkit/TCanvas.h"
#include "toolkit/TMessage.h"

#include <QAbstractScrollArea>

#include <functional>
#include <memory>

// A window control with its own canvas and paint step.
//
// Qt's events are turned into the control's steps in this class alone: painting runs Paint on
// the canvas over the parent's colour, size changes of the client area run Resize, keys reach
// the message handler WndProc as WM_GETDLGCODE and WM_KEYDOWN, a press and release of the left
// button over the client area runs Click, and the wheel runs DoMouseWheel. The client area is
// the scroll area's viewport; a vertical scroll bar beside it exists when CreateParams asks for
// WS_VSCROLL, and its commands arrive as WM_VSCROLL.
class CHAT_EXPORT TCustomControl : public QAbstractScrollArea
{
    Q_OBJECT
    Q_PROPERTY(toolkit::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(toolkit::TAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)

public:
    explicit TCustomControl(QWidget* AOwner = nullptr);
    ~TCustomControl() override;

    // Sends a message to the control's own message handler and returns its result once the
    // handler has run.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);

    // The control's window, created on first use.
    HWND Handle();
    bool HandleAllocated() const { return FHandleCreated; }

    int ClientWidth() const;
    int ClientHeight() const;

    // Marks the client area for repainting. Any number of requests lead to one later paint.
    void Invalidate();
    // How many repaint requests the control has made, and whether one is still to be painted.
    int RepaintRequests() const { return FRepaintRequests; }
    bool RepaintPending() const { return FPaintRequested; }

    bool CanFocus() const;
    void SetFocus();

    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    TAlign Align() const { return ControlLayout::Align(this); }
    void SetAlign(TAlign Value) { ControlLayout::SetAlign(this, Value); }
    TAnchors Anchors() const { return ControlLayout::Anchors(this); }
    void SetAnchors(TAnchors Value) { ControlLayout::SetAnchors(this, Value); }
    int TabOrder() const { return ControlLayout::TabOrder(this); }
    void SetTabOrder(int Value) { ControlLayout::SetTabOrder(this, Value); }

    // The font the control draws text with: its own, or its parent's.
    TFont Font() const;
    bool DoubleBuffered = false;

    std::function<void(QObject* Sender)> OnClick;

protected:
    TCanvas* Canvas() { return &FCanvas; }

    virtual void CreateParams(TCreateParams& Params);
    // The message handler. The base processing gives each message its default result.
    virtual void WndProc(TMessage& Message);
    virtual void Paint();
    virtual void Resize();
    // The font the control draws with changed (its own, or its parent's that it takes).
    virtual void FontChanged();
    virtual void Click();
    // The wheel step: returns whether the wheel was handled; an unhandled wheel goes on to the
    // parent control.
    virtual bool DoMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta, QPoint MousePos);

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void HandleNeeded();
    bool DispatchEvent(QEvent* event);
    void DispatchKey(QKeyEvent* event);

    TCanvas FCanvas;
    bool FHandleCreated = false;
    bool FTabStop = false;
    bool FPaintRequested = false;
    bool FLeftButtonDown = false;
    int FRepaintRequests = 0;
    QSize FClientSize;
};
