#include "chat_view/ChatAccessible.h"

#include "chat_view/ChatAccessibleMessage.h"
#include "chat_view/ChatAccessibleNotice.h"
#include "chat_view/ChatControl.h"
#include "platform/ReadingFlow.h"
#include "toolkit/TStringList.h"

#include <QAccessible>

#include <algorithm>

namespace {

QAccessibleInterface* chatFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TChatControl") && object != nullptr && object->isWidgetType())
        return new ChatAccessible(static_cast<TChatControl*>(object));
    return nullptr;
}

} // namespace

ChatAccessible::ChatAccessible(TChatControl* control) : QAccessibleWidget(control, QAccessible::List)
{
    // A reader that reads the messages on from one goes from item to item (ChatAccessibleMessage).
    ReadingFlow::Install();
}

ChatAccessible::~ChatAccessible()
{
    ForgetItems();
    if (auto* notice = dynamic_cast<ChatAccessibleNotice*>(QAccessible::accessibleInterface(FNoticeId));
        notice != nullptr && notice->parent() == this)
        QAccessible::deleteAccessibleInterface(FNoticeId);
}

void ChatAccessible::InstallFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(chatFactory);
        return true;
    }();
    (void)installed;
}

TChatControl* ChatAccessible::Control() const
{
    // While the control is destroyed its type goes back to its bases, and its list is gone.
    return qobject_cast<TChatControl*>(object());
}

const TStringList* ChatAccessible::Messages() const
{
    TChatControl* control = Control();
    return control != nullptr ? control->Strings() : nullptr;
}

int ChatAccessible::MessageCount() const
{
    const TStringList* messages = Messages();
    return messages != nullptr ? messages->Count() : 0;
}

ChatAccessibleMessage* ChatAccessible::KeptItem(int index, QAccessible::Id id) const
{
    // An id names this list's item only while the framework keeps it: when the framework ends,
    // it deletes every interface in its own order, and a deleted item's id may be given again.
    auto* item = dynamic_cast<ChatAccessibleMessage*>(QAccessible::accessibleInterface(id));
    return item != nullptr && item->List() == this && item->Index() == index ? item : nullptr;
}

void ChatAccessible::ForgetItems()
{
    std::unordered_map<int, QAccessible::Id> items;
    items.swap(FItems);
    std::vector<int>().swap(FMadeOrder);
    FNextOut = 0;
    for (const auto& [index, id] : items) {
        if (KeptItem(index, id) != nullptr)
            QAccessible::deleteAccessibleInterface(id);
    }
}

void ChatAccessible::ReleaseOldestItem() const
{
    const int index = FMadeOrder[FNextOut];
    TChatControl* control = Control();
    // The current message stays: a reader's focus is on it.
    if (control == nullptr || index != control->CurrentMessageIndex()) {
        const auto found = FItems.find(index);
        if (found != FItems.end()) {
            const QAccessible::Id id = found->second;
            FItems.erase(found);
            if (KeptItem(index, id) != nullptr)
                QAccessible::deleteAccessibleInterface(id);
        }
    }
}

QString ChatAccessible::text(QAccessible::Text t) const
{
    QString value = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && value.isEmpty())
        value = QStringLiteral("Transcript");
    return value;
}

int ChatAccessible::childCount() const
{
    return MessageCount();
}

QAccessibleInterface* ChatAccessible::child(int index) const
{
    if (index < 0 || index >= MessageCount())
        return nullptr;
    const auto found = FItems.find(index);
    if (found != FItems.end()) {
        if (ChatAccessibleMessage* item = KeptItem(index, found->second))
            return item;
        FItems.erase(found);
    }
    if (FMadeOrder.size() == KeptItems) {
        ReleaseOldestItem();
        FMadeOrder[FNextOut] = index;
        FNextOut = (FNextOut + 1) % KeptItems;
    } else {
        FMadeOrder.push_back(index);
    }
    auto* item = new ChatAccessibleMessage(const_cast<ChatAccessible*>(this), index);
    FItems.emplace(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int ChatAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* item = dynamic_cast<const ChatAccessibleMessage*>(child);
    if (item == nullptr || item->List() != this || !item->isValid())
        return -1;
    return item->Index();
}

QAccessibleInterface* ChatAccessible::childAt(int x, int y) const
{
    TChatControl* control = Control();
    if (control == nullptr || control->Strings() == nullptr)
        return nullptr;
    const QPoint point = control->viewport()->mapFromGlobal(QPoint(x, y));
    if (!control->viewport()->rect().contains(point))
        return nullptr;
    // The tops grow down the list: the message whose text starts last at or above the point, or
    // the one after it, whose outline reaches a few pixels above its text, holds the point.
    const auto& tops = control->MessageTops();
    const std::int64_t contentY = std::int64_t(point.y()) + control->ScrollPos();
    const auto after = std::upper_bound(tops.begin(), tops.end(), contentY);
    const int next = static_cast<int>(after - tops.begin());
    const int count = MessageCount();
    for (int i : {next - 1, next}) {
        if (i >= 0 && i < count && control->MessageBubbleRect(i).contains(point))
            return child(i);
    }
    return nullptr;
}

QAccessibleInterface* ChatAccessible::focusChild() const
{
    // The current message is the list's current item while the transcript has the focus.
    TChatControl* control = Control();
    if (control == nullptr || !control->hasFocus() || MessageCount() == 0)
        return nullptr;
    return child(control->CurrentMessageIndex());
}

QAccessibleInterface* ChatAccessible::Notice()
{
    // As with items, the id is this list's notice only while the framework keeps it.
    if (auto* notice = dynamic_cast<ChatAccessibleNotice*>(QAccessible::accessibleInterface(FNoticeId));
        notice != nullptr && notice->parent() == this)
        return notice;
    FNoticeId = QAccessible::registerAccessibleInterface(new ChatAccessibleNotice(this));
    return QAccessible::accessibleInterface(FNoticeId);
}

void ChatAccessible::Announce(const QString& text)
{
    auto* notice = static_cast<ChatAccessibleNotice*>(Notice());
    notice->SetText(text);
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
