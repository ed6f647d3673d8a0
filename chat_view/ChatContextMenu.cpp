#include "chat_view/ChatContextMenu.h"

#include "chat_view/ChatControl.h"

#include <QMenu>
#include <QPointer>

QMenu* ChatContextMenu::popup(TChatControl& control, QPoint pos, int message)
{
    auto* menu = new QMenu(&control);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TChatControl> target(&control);
    QAction* copy = menu->addAction(QObject::tr("&Copy"), [target] {
        if (target)
            target->CopySelection();
    });
    copy->setEnabled(control.HasSelection());
    // The message is named by its index while the list is as it was when the menu opened.
    const std::uint64_t rewrites = control.Strings()->RewriteCount();
    QAction* copyMessage = menu->addAction(QObject::tr("Copy &Message"), [target, message, rewrites] {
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
