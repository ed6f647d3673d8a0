/*
 * Answers a client about one message by reading the control's list at FIndex on each call, so the
 * item follows edits without being told of them. isValid gates every answer: once the list is gone
 * or no longer reaches FIndex, text is empty, rect is empty and state is invalid. BubbleOnScreen
 * feeds both rect and the off-screen flags.
 */
#include "chat_view/ChatAccessibleMessage.h"

#include "chat_view/ChatAccessible.h"
#include "chat_view/ChatControl.h"
#include "toolkit/TStringList.h"

#include <algorithm>

ChatAccessibleMessage::ChatAccessibleMessage(ChatAccessible* list, int index)
    : ChatAccessibleLeaf(list), FIndex(index)
{}

QString ChatAccessibleMessage::ReadableText(QStringView text)
{
    QString readable = text.toString();
    // Each NUL is swapped for a single character, so the length stays the same and offsets still
    // match the list's text.
    readable.replace(QChar(u'\0'), QChar(u'\u2400'));
    return readable;
}

QString ChatAccessibleMessage::ParticipantName(int participant)
{
    // Any value other than 0 is named the second participant.
    return participant == 0 ? QStringLiteral("first participant") : QStringLiteral("second participant");
}

bool ChatAccessibleMessage::isValid() const
{
    const TStringList* messages = List()->Messages();
    // Only the upper end is tested here: a list that shrank is what leaves an item stale.
    return messages != nullptr && FIndex < messages->Count();
}

QString ChatAccessibleMessage::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name:
        return ReadableText(List()->Messages()->StringView(FIndex));
    case QAccessible::Description:
        // Example: FIndex 0 in a one-message list from participant 1 gives "second participant, 1
        // of 1".
        return QStringLiteral("%1, %2 of %3")
            .arg(ParticipantName(List()->Control()->MessageParticipant(FIndex)))
            .arg(FIndex + 1)
            .arg(List()->MessageCount());
    default:
        return {};
    }
}

QRect ChatAccessibleMessage::BubbleOnScreen() const
{
    if (!isValid())
        return {};
    TChatControl* control = List()->Control();
    const QRect bubble = control->MessageBubbleRect(FIndex);
    // A hidden control, or a bubble wholly outside the viewport, gives an empty rect, which state
    // reads as off-screen.
    if (!control->isVisible() || !bubble.intersects(control->viewport()->rect()))
        return {};
    // Bubble rects are in viewport coordinates; adding the viewport's screen origin moves them to
    // screen coordinates.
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
    state.focusable = true;
    state.selectable = true;
    TChatControl* control = List()->Control();
    // The current message is always selected; it is focused only while the control holds the
    // focus.
    if (FIndex == control->CurrentMessageIndex()) {
        state.selected = true;
        state.focused = control->hasFocus();
    }
    return state;
}

void* ChatAccessibleMessage::interface_cast(QAccessible::InterfaceType type)
{
    // Only the text interface is offered. FText is a member of this item, so the pointer lasts as
    // long as the item.
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(&FText) : nullptr;
}

std::pair<QAccessibleInterface*, QAccessibleInterface*> ChatAccessibleMessage::FlowNeighbours() const
{
    // Making an item may release the oldest one, this one among them: nothing of it is used after.
    ChatAccessible* list = List();
    const int index = FIndex;
    const int count = list->MessageCount();
    // At the ends the missing neighbour is nullptr: index 0 has no previous item, and index
    // count-1 has no next.
    QAccessibleInterface* after = index + 1 < count ? list->child(index + 1) : nullptr;
    QAccessibleInterface* before = index > 0 ? list->child(index - 1) : nullptr;
    return {before, after};
}
