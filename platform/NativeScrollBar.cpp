/*
 * Keeps the scroll information the window gives and shows it on a Qt scroll bar that never moves
 * its own thumb. setScrollInfo clamps and stores the information, and showInfo copies it to the
 * slider with its signals blocked. Clicks and drags reach onAction, onSliderMoved and
 * onSliderReleased, which send scroll commands through the handler, and the window answers with
 * new information. During a drag the dragged position is held apart, and the thumb is redrawn only
 * on release.
 */
#include "platform/NativeScrollBar.h"

#include "platform/Messages.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

NativeScrollBar::NativeScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    // A new bar has the range 0 to 100, no page and position 0.
    FInfo.cbSize = sizeof(SCROLLINFO);
    FInfo.nMin = 0;
    FInfo.nMax = 100;
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setTracking(false);
    setSingleStep(1);
    showInfo();
    connect(this, &QAbstractSlider::actionTriggered, this, &NativeScrollBar::onAction);
    connect(this, &QAbstractSlider::sliderMoved, this, &NativeScrollBar::onSliderMoved);
    connect(this, &QAbstractSlider::sliderReleased, this, &NativeScrollBar::onSliderReleased);
}

int NativeScrollBar::setScrollInfo(const SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        FInfo.nMin = info.nMin;
        // An inverted range collapses to one position: min 10 and max 3 give max 10.
        FInfo.nMax = std::max(info.nMax, info.nMin);
    }
    // Computed in 64 bits, because nMax - nMin + 1 overflows int for the widest range.
    const std::int64_t span = std::int64_t(FInfo.nMax) - FInfo.nMin + 1;
    if (info.fMask & SIF_PAGE)
        FInfo.nPage = info.nPage;
    // The page is capped at the span even when it is not being set: a range of 0..9 with page 20
    // keeps a page of 10.
    FInfo.nPage = static_cast<UINT>(std::min<std::int64_t>(FInfo.nPage, span));
    if (info.fMask & SIF_POS)
        FInfo.nPos = info.nPos;
    // With a range of 0..100 and page 10 the highest position is 91, so position 95 becomes 91.
    FInfo.nPos = std::clamp(FInfo.nPos, FInfo.nMin, highestPosition());
    // While dragging, the thumb stays under the pointer, and release shows the stored information.
    if (!FTracking)
        showInfo();
    return FInfo.nPos;
}

int NativeScrollBar::highestPosition() const
{
    // The thumb's last position leaves a page's worth of the range after it.
    const std::int64_t highest = std::int64_t(FInfo.nMax) - std::max<std::int64_t>(std::int64_t(FInfo.nPage) - 1, 0);
    // Page 0 counts as 1, and a page as wide as the span leaves only nMin.
    return static_cast<int>(std::max<std::int64_t>(highest, FInfo.nMin));
}

bool NativeScrollBar::wantsToBeVisible() const
{
    const std::int64_t span = std::int64_t(FInfo.nMax) - FInfo.nMin + 1;
    return FInfo.nMin != FInfo.nMax && std::int64_t(FInfo.nPage) < span;
}

void NativeScrollBar::resync()
{
    setTracking(false);
    showInfo();
}

void NativeScrollBar::showInfo()
{
    // Blocked so that setting the range and value sends no signals back to the bar's own handlers.
    const QSignalBlocker blocker(this);
    setRange(FInfo.nMin, highestPosition());
    // Qt's page step is an int, so a page above 0x7FFFFFFF is capped.
    setPageStep(static_cast<int>(std::min<UINT>(FInfo.nPage, 0x7FFFFFFF)));
    setValue(FInfo.nPos);
}

void NativeScrollBar::send(std::uint16_t code, int position)
{
    if (FHandler)
        FHandler(MAKEWPARAM(code, static_cast<std::uint16_t>(position)));
}

void NativeScrollBar::onAction(int action)
{
    switch (action) {
    case SliderSingleStepSub: send(SB_LINEUP); break;
    case SliderSingleStepAdd: send(SB_LINEDOWN); break;
    case SliderPageStepSub: send(SB_PAGEUP); break;
    case SliderPageStepAdd: send(SB_PAGEDOWN); break;
    case SliderMove:
        if (isSliderDown())
            return; // the thumb stays under the pointer while dragged
        break;
    default:
        break;
    }
    // The window moves the thumb, through its scroll information; the bar does not.
    setSliderPosition(value());
}

void NativeScrollBar::onSliderMoved(int position)
{
    FTracking = true;
    FTrackPos = position;
    send(SB_THUMBTRACK, position);
}

void NativeScrollBar::onSliderReleased()
{
    // Read before FTracking is cleared, because afterwards it would return the stored position
    // instead of the dragged one.
    const int released = trackPosition();
    FTracking = false;
    send(SB_THUMBPOSITION, released);
    send(SB_ENDSCROLL);
    showInfo();
}

void NativeScrollBar::mousePressEvent(QMouseEvent* event)
{
    FButtonHeld = true;
    QScrollBar::mousePressEvent(event);
}

void NativeScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasDragging = isSliderDown();
    QScrollBar::mouseReleaseEvent(event);
    // A click on an arrow or the trough ends with SB_ENDSCROLL here, while a drag has already sent
    // it in onSliderReleased.
    if (FButtonHeld && !wasDragging)
        send(SB_ENDSCROLL);
    FButtonHeld = false;
}

void NativeScrollBar::wheelEvent(QWheelEvent* event)
{
    // The wheel belongs to the window the bar scrolls, not to the bar.
    event->ignore();
}
