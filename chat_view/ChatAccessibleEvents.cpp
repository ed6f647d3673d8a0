#include "chat_view/ChatAccessibleEvents.h"

#include "chat_view/ChatAccessible.h"
#include "chat_view/ChatControl.h"
#include "toolkit/TStringList.h"

#include <QAccessible>
#include <QMetaObject>

ChatAccessibleEvents::ChatAccessibleEvents(TChatControl* control) : FControl(control)
{
    ChatAccessible::InstallFactory();
}

void ChatAccessibleEvents::ListChanged()
{
    if (FScheduled)
        return;
    if (!QAccessible::isActive()) {
        Remember();
        return;
    }
    Schedule();
}

void ChatAccessibleEvents::ViewScrolled()
{
    if (!FScheduled && !QAccessible::isActive())
        return;
    FScrolled = true;
    Schedule();
}

void ChatAccessibleEvents::Schedule()
{
    if (FScheduled)
        return;
    FScheduled = true;
    // Posted with the control as context: it is dropped if the control goes first.
    QMetaObject::invokeMethod(FControl, [this] { Flush(); }, Qt::QueuedConnection);
}

void ChatAccessibleEvents::Remember()
{
    const TStringList* list = FControl->Strings();
    if (list == nullptr)
        return;
    FAnnouncedCount = list->Count();
    FAnnouncedRewriteCount = list->RewriteCount();
}

void ChatAccessibleEvents::Flush()
{
    FScheduled = false;
    const bool scrolled = FScrolled;
    FScrolled = false;
    const TStringList* list = FControl->Strings();
    if (list == nullptr || !QAccessible::isActive()) {
        Remember();
        return;
    }
    const int count = list->Count();
    const bool rewritten = list->RewriteCount() != FAnnouncedRewriteCount || count < FAnnouncedCount;
    if (rewritten || count > FAnnouncedCount + 1) {
        if (auto* iface = dynamic_cast<ChatAccessible*>(QAccessible::queryAccessibleInterface(FControl)))
            iface->ForgetItems();
        QAccessibleTableModelChangeEvent reset(FControl, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
    } else if (count == FAnnouncedCount + 1) {
        QAccessibleEvent added(FControl, QAccessible::ObjectCreated);
        added.setChild(count - 1);
        QAccessible::updateAccessibility(&added);
    }
    Remember();
    if (scrolled) {
        QAccessibleEvent visible(FControl, QAccessible::VisibleDataChanged);
        QAccessible::updateAccessibility(&visible);
    }
}
