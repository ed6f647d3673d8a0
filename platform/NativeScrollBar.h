#pragma once

#include "platform/ScrollInfo.h"

#include <QScrollBar>

#include <functional>

// A window's standard vertical scroll bar. It keeps the scroll information the window gave it
// and never moves its own thumb: clicks, drags and auto-repeat are turned into scroll commands
// (the WM_VSCROLL wParam codes) for the window, and the thumb shows what the window last set.
// While the thumb is dragged it stays under the pointer, and the dragged position is the track
// position.
class NativeScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    using CommandHandler = std::function<void(WPARAM command)>;

    explicit NativeScrollBar(QWidget* parent = nullptr);

    void setCommandHandler(CommandHandler handler) { FHandler = std::move(handler); }

    // Stores the given parts of info as the bar clamps them and returns the clamped position.
    int setScrollInfo(const SCROLLINFO& info);
    const SCROLLINFO& scrollInfo() const { return FInfo; }
    int trackPosition() const { return FTracking ? FTrackPos : FInfo.nPos; }

    // Shows the stored scroll information again, and makes the bar leave its value alone while
    // the thumb is dragged.
    void resync();

    // The bar is shown unless its range is empty or its page covers the whole range.
    bool wantsToBeVisible() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void onAction(int action);
    void onSliderMoved(int position);
    void onSliderReleased();
    void send(std::uint16_t code, int position = 0);
    void showInfo();
    int highestPosition() const;

    CommandHandler FHandler;
    SCROLLINFO FInfo;
    bool FTracking = false;
    bool FButtonHeld = false;
    int FTrackPos = 0;
};
