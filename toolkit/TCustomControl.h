#pragma once

#include "toolkit/ControlLayout.h"
#include "toolkit/Export.h"
#include "toolkit/TFont.h"
#include "toolkit/TMessage.h"

#include <QAbstractScrollArea>

#include <cstdint>
#include <functional>
#include <memory>

class TCanvas;

// A window control with its own canvas and paint step.
//
// Qt's events are turned into the control's steps in this class alone: painting runs Paint on
// the canvas over the control's background (its palette's brush for its background role, both
// the parent's unless set on the control or by a style sheet), a change of palette or style
// repaints, size changes of the client area run Resize, keys reach
// the message handler WndProc as WM_GETDLGCODE and WM_KEYDOWN, a press and release of the left
// button over the client area runs Click, and the wheel runs DoMouseWheel. The mouse over the
// client area also runs MouseDown, MouseMove and MouseUp, and a request for a context menu (the
// right button, the Menu key) ContextPopup. The client area is
// the scroll area's viewport; a vertical scroll bar beside it exists when CreateParams asks for
// WS_VSCROLL, and its commands arrive as WM_VSCROLL.
class CHAT_EXPORT TCustomControl : public QAbstractScrollArea
{
    Q_OBJECT
    Q_PROPERTY(toolkit::TAlign Align READ Align WRITE SetAlign NOTIFY alignChanged)
    Q_PROPERTY(toolkit::TAnchors Anchors READ Anchors WRITE SetAnchors NOTIFY anchorsChanged)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder NOTIFY tabOrderChanged)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop NOTIFY tabStopChanged)

public:
    explicit TCustomControl(QWidget* AOwner = nullptr);
    ~TCustomControl() override;

    // Sends a message to the control's own message handler and returns its result once the
    // handler has run. (The types are the platform's UINT, WPARAM, LPARAM and LRESULT.)
    std::intptr_t Perform(std::uint32_t Msg, std::uintptr_t WParam, std::intptr_t LParam);

    // The control's window (the platform's HWND), created on first use.
    QAbstractScrollArea* Handle();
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

Q_SIGNALS:
    // The properties changed: emitted once per change, after it, and not when a value is set again.
    void alignChanged(toolkit::TAlign align);
    void anchorsChanged(toolkit::TAnchors anchors);
    void tabOrderChanged(int order);
    void tabStopChanged(bool tabStop);

protected:
    TCanvas* Canvas() { return FCanvas.get(); }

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
    // Mouse steps, in client coordinates. Clicks counts the presses of one place in quick
    // succession: 2 for the second press of a double click, 3 for a press soon after that. Moves
    // arrive while a button is held.
    virtual void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos, int Clicks);
    virtual void MouseMove(Qt::KeyboardModifiers Shift, QPoint Pos);
    virtual void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos);
    // A context menu is asked for at Pos, in client coordinates, by the mouse or the keyboard.
    virtual void ContextPopup(QPoint Pos, bool FromKeyboard);
    // The modifier keys held with the key that WM_KEYDOWN is handling.
    Qt::KeyboardModifiers KeyShift() const { return FKeyShift; }

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void HandleNeeded();
    bool DispatchEvent(QEvent* event);
    void DispatchKey(QKeyEvent* event);

    std::unique_ptr<TCanvas> FCanvas;
    bool FHandleCreated = false;
    bool FTabStop = false;
    bool FPaintRequested = false;
    bool FLeftButtonDown = false;
    Qt::KeyboardModifiers FKeyShift;
    // The last double click, to count a third press.
    quint64 FDoubleClickTime = 0;
    QPoint FDoubleClickPos;
    bool FDoubleClicked = false;
    int FRepaintRequests = 0;
    QSize FClientSize;
};
