/*
 * Gives a Qt scroll area the standard vertical scroll bar calls. CreateVerticalScrollBar installs
 * a NativeScrollBar as the area's vertical bar, and SetScrollInfo and GetScrollInfo write and read
 * the SCROLLINFO it keeps. After each create or set, the area's bar policy is made to follow what
 * the bar wants, which shows or hides it. SetScrollInfo makes the bar on first use, with an empty
 * command handler.
 */
#include "platform/ScrollBar.h"

#include "platform/Messages.h"
#include "platform/NativeScrollBar.h"

#include <QAbstractScrollArea>

namespace {

NativeScrollBar* nativeBar(HWND window)
{
    // A null window, or one whose vertical bar is not a NativeScrollBar, counts as having no bar.
    return window ? qobject_cast<NativeScrollBar*>(window->verticalScrollBar()) : nullptr;
}

void updateVisibility(HWND window, const NativeScrollBar& bar)
{
    const Qt::ScrollBarPolicy policy = bar.wantsToBeVisible() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    // Compared first, so an unchanged visibility leaves the policy as it is.
    if (window->verticalScrollBarPolicy() != policy)
        window->setVerticalScrollBarPolicy(policy);
}

} // namespace

namespace platform {

void CreateVerticalScrollBar(HWND window, std::function<void(WPARAM)> onCommand)
{
    NativeScrollBar* bar = nativeBar(window);
    if (!bar) {
        bar = new NativeScrollBar;
        window->setVerticalScrollBar(bar);
        // The scroll area hands the old bar's range, value and tracking to the new one: put back
        // what the new bar holds.
        bar->resync();
    }
    bar->setCommandHandler(std::move(onCommand));
    updateVisibility(window, *bar);
}

} // namespace platform

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL /*redraw*/)
{
    // Only SB_VERT is served; anything else returns position 0.
    if (!window || !info || bar != SB_VERT)
        return 0;
    NativeScrollBar* scrollBar = nativeBar(window);
    if (!scrollBar) {
        platform::CreateVerticalScrollBar(window, {});
        scrollBar = nativeBar(window);
    }
    const int position = scrollBar->setScrollInfo(*info);
    updateVisibility(window, *scrollBar);
    return position;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info)
{
    // A mask holding only SIF_DISABLENOSCROLL asks for nothing and fails.
    if (!info || info->cbSize != sizeof(SCROLLINFO) || (info->fMask & SIF_ALL) == 0 || bar != SB_VERT)
        return 0;
    const NativeScrollBar* scrollBar = nativeBar(window);
    if (!scrollBar)
        return 0;
    const SCROLLINFO& stored = scrollBar->scrollInfo();
    if (info->fMask & SIF_RANGE) {
        info->nMin = stored.nMin;
        info->nMax = stored.nMax;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = stored.nPage;
    if (info->fMask & SIF_POS)
        info->nPos = stored.nPos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = scrollBar->trackPosition();
    return 1;
}
