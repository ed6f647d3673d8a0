/*
 * Builds and opens the transcript's context menu without waiting for a choice. Each action holds a
 * guarded pointer to the control, so choosing it after the control is gone does nothing. Copy
 * Message also holds the list's rewrite count. The keyboard entry first picks a message and a
 * point, then goes through popup.
 */
#include "chat_view/ChatContextMenu.h"

#include "chat_view/ChatControl.h"

#include <QCursor>
#include <QMenu>
#include <QPointer>

#include <algorithm>

QMenu* ChatContextMenu::popup(TChatControl& control, QPoint pos, int message)
{
    auto* menu = new QMenu(&control);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Becomes null if the control is destroyed while the menu is still open.
    QPointer<TChatControl> target(&control);
    QAction* copy = menu->addAction(QObject::tr("&Copy"), [target] {
        if (target)
            target->CopySelection();
    });
    copy->setEnabled(control.HasSelection());
    // The message is named by its index while the list is as it was when the menu opened.
    const std::uint64_t rewrites = control.Strings()->RewriteCount();
    QAction* copyMessage = menu->addAction(QObject::tr("Copy &Message"), [target, message, rewrites] {
        // If the list has been rewritten, the index may name another message, so the action does
        // nothing.
        if (target && target->Strings()->RewriteCount() == rewrites && message < target->Strings()->Count())
            target->CopyMessage(message);
    });
    copyMessage->setEnabled(message >= 0);
    menu->addSeparator();
    menu->addAction(QObject::tr("Select &All"), [target] {
        if (target)
            target->SelectAll();
    });
    menu->popup(control.viewport()->mapToGlobal(pos));
    return menu;
}

QMenu* ChatContextMenu::popupFromKeyboard(TChatControl& control)
{
    QWidget* view = control.viewport();
    const QPoint pointer = view->mapFromGlobal(QCursor::pos());
    // A pointer outside the view names no message.
    int message = view->rect().contains(pointer) ? control.MessageAt(pointer) : -1;
    QPoint at = pointer;
    if (message < 0) {
        // The last message whose text starts above the view's bottom.
        const auto& tops = control.MessageTops();
        const auto laidOut = std::ptrdiff_t(std::min<std::size_t>(tops.size(), std::size_t(control.Strings()->Count())));
        const std::int64_t bottom = control.ScrollPos() + control.ClientHeight();
        // Example: tops {10, 200, 400} and bottom 350 give lower_bound 2, so message 1. If no
        // message starts above the bottom, the result is -1.
        message = static_cast<int>(std::lower_bound(tops.begin(), tops.begin() + laidOut, bottom) - tops.begin()) - 1;
        const QRect bubble = message >= 0 ? control.MessageBubbleRect(message).intersected(view->rect()) : QRect();
        // The bubble is clipped to the view. With no message, or an empty clipped bubble, the menu
        // opens at the view's centre.
        at = bubble.isEmpty() ? view->rect().center() : bubble.center();
    }
    return popup(control, at, message);
}
