/*
 * Collects the control's reports about list changes, scrolling, focus and current-message moves
 * into flags, and posts at most one queued Flush per event-loop turn through Schedule, which
 * FScheduled guards. Flush compares the list's count and rewrite counter with the ones Remember
 * last stored. From that it raises a reset, an added-child event or nothing, and then stores the
 * new baseline. Focus events are raised straight away by CurrentMoved, and after Flush for
 * FocusEntered.
 */
#include "chat_view/ChatAccessibleEvents.h"

#include "chat_view/ChatAccessible.h"
#include "chat_view/ChatAccessibleMessage.h"
#include "chat_view/ChatControl.h"
#include "toolkit/TStringList.h"

#include <QAccessible>
#include <QMetaObject>

namespace chat_view {

ChatAccessibleEvents::ChatAccessibleEvents(TChatControl* control) : FControl(control)
{
    ChatAccessible::InstallFactory();
}

void ChatAccessibleEvents::ListChanged()
{
    // A call is already posted, and it will read the list as it stands then, so this report adds
    // nothing.
    if (FScheduled)
        return;
    // With no client listening, only the baseline moves on, so the change is not announced later
    // when a client appears.
    if (!QAccessible::isActive()) {
        Remember();
        return;
    }
    Schedule();
}

void ChatAccessibleEvents::ViewScrolled()
{
    // A scroll is dropped while nothing is posted and no client listens; if a call is already
    // posted, it raises the visible-data change.
    if (!FScheduled && !QAccessible::isActive())
        return;
    FScrolled = true;
    Schedule();
}

void ChatAccessibleEvents::FocusEntered()
{
    if (!QAccessible::isActive())
        return;
    // After the framework's own focus event for the list, which follows this call.
    FFocusEntered = true;
    Schedule();
}

void ChatAccessibleEvents::CurrentMoved()
{
    if (!QAccessible::isActive())
        return;
    FocusCurrent();
}

void ChatAccessibleEvents::FocusCurrent()
{
    const int current = FControl->CurrentMessageIndex();
    // A focus event fits only while the transcript holds the keyboard focus and has a current
    // message.
    if (current < 0 || !FControl->hasFocus())
        return;
    QAccessibleEvent focus(FControl, QAccessible::Focus);
    // The child index makes the event name the current message's item rather than the list.
    focus.setChild(current);
    QAccessible::updateAccessibility(&focus);
}

QString ChatAccessibleEvents::CountSentence(int count)
{
    // A count of 1 gives the singular; 0 or 5 give "The transcript has 0 messages." and "The
    // transcript has 5 messages."
    return count == 1 ? QStringLiteral("The transcript has 1 message.")
                      : QStringLiteral("The transcript has %1 messages.").arg(count);
}

void ChatAccessibleEvents::Schedule()
{
    if (FScheduled)
        return;
    // Set before posting, so further reports in the same turn return above.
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
    // The flags are copied and cleared first, so a report that arrives while this runs posts a
    // fresh call instead of being lost.
    FScheduled = false;
    const bool scrolled = FScrolled;
    const bool focusEntered = FFocusEntered;
    FScrolled = false;
    FFocusEntered = false;
    const TStringList* list = FControl->Strings();
    if (list == nullptr || !QAccessible::isActive()) {
        Remember();
        return;
    }
    const int count = list->Count();
    // A shrinking list counts as rewritten even when its rewrite counter did not move.
    const bool rewritten = list->RewriteCount() != FAnnouncedRewriteCount || count < FAnnouncedCount;
    auto* iface = dynamic_cast<ChatAccessible*>(QAccessible::queryAccessibleInterface(FControl));
    bool focusSaid = false;
    // Example: with 10 announced, a count of 12 gives a reset, 11 gives ObjectCreated for child
    // 10, and 10 with no rewrite gives nothing.
    if (rewritten || count > FAnnouncedCount + 1) {
        // Items are forgotten before the reset, so a client that asks after it gets new items.
        if (iface != nullptr)
            iface->ForgetItems();
        QAccessibleTableModelChangeEvent reset(FControl, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
        if (iface != nullptr)
            iface->Announce(CountSentence(count));
    } else if (count == FAnnouncedCount + 1) {
        QAccessibleEvent added(FControl, QAccessible::ObjectCreated);
        added.setChild(count - 1);
        QAccessible::updateAccessibility(&added);
        if (FControl->hasFocus() && FControl->CurrentMessageIndex() == count - 1) {
            // The new message is the current one: it takes the focus and is spoken as it does.
            FocusCurrent();
            focusSaid = true;
        } else if (iface != nullptr) {
            iface->Announce(ChatAccessibleMessage::ReadableText(list->StringView(count - 1)) + QStringLiteral(", ")
                            + ChatAccessibleMessage::ParticipantName(FControl->MessageParticipant(count - 1)));
        }
    }
    // Stored after announcing, so the next Flush compares against this list.
    Remember();
    // When the new message has already taken the focus, a second focus event would only repeat it.
    if (focusEntered && !focusSaid)
        FocusCurrent();
    if (scrolled) {
        QAccessibleEvent visible(FControl, QAccessible::VisibleDataChanged);
        QAccessible::updateAccessibility(&visible);
    }
}

} // namespace chat_view
