#include "chat_view/ChatAccessibleMessage.h"

#include "chat_view/ChatAccessible.h"
#include "chat_view/ChatControl.h"
#include "toolkit/TStringList.h"

ChatAccessibleMessage::ChatAccessibleMessage(ChatAccessible* list, int index) : FList(list), FIndex(index) {}

bool ChatAccessibleMessage::isValid() const
{
    const TStringList* messages = FList->Messages();
    return messages != nullptr && FIndex < messages->Count();
}

QWindow* ChatAccessibleMessage::window() const
{
    return FList->window();
}

QAccessibleInterface* ChatAccessibleMessage::parent() const
{
    return FList;
}

QString ChatAccessibleMessage::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name:
        return FList->Messages()->Strings(FIndex);
    case QAccessible::Description:
        return FList->Control()->MessageParticipant(FIndex) == 0 ? QStringLiteral("first participant")
                                                                  : QStringLiteral("second participant");
    default:
        return {};
    }
}

QRect ChatAccessibleMessage::BubbleOnScreen() const
{
    if (!isValid())
        return {};
    TChatControl* control = FList->Control();
    const QRect bubble = control->MessageBubbleRect(FIndex);
    if (!control->isVisible() || !bubble.intersects(control->viewport()->rect()))
        return {};
    return bubble.translated(control->viewport()->mapToGlobal(QPoint(0, 0)));
}

QRect ChatAccessibleMessage::rect() const
{
    return BubbleOnScreen();
}

QAccessible::State ChatAccessibleMessage::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    if (BubbleOnScreen().isEmpty()) {
        state.invisible = true;
        state.offscreen = true;
    }
    TChatControl* control = FList->Control();
    if (control->hasFocus() && FIndex == FList->childCount() - 1)
        state.focused = true; // the list's current item
    return state;
}

void* ChatAccessibleMessage::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(&FText) : nullptr;
}
