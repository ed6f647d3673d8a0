/*
 * Keeps the reader's current message as an index plus an at-newest flag, so that while it is at
 * the newest it follows appends without being told. ListChanged puts it back at the newest after a
 * rewrite or a shrink. KeyPressed maps the Alt keys to Move, which picks a target clamped to the
 * list, and MoveTo scrolls that target into view. ScrolledByKey only updates the index after the
 * control has scrolled, and every move is reported to the accessibility events.
 */
#include "chat_view/CurrentMessage.h"

#include "chat_view/ChatAccessibleEvents.h"
#include "chat_view/ChatControl.h"
#include "platform/Messages.h"
#include "toolkit/TStringList.h"

#include <QKeyEvent>

namespace chat_view {

CurrentMessage::CurrentMessage(TChatControl* control, ChatAccessibleEvents& events)
    : FControl(control), FEvents(events)
{}

int CurrentMessage::Index() const
{
    const TStringList* list = FControl->Strings();
    const int count = list != nullptr ? list->Count() : 0;
    if (count == 0)
        return -1;
    // An index beyond a list that got shorter, before ListChanged saw it, gives the newest
    // message: a count of 5 with FIndex 7 gives 4.
    return FAtNewest || FIndex >= count ? count - 1 : FIndex;
}

void CurrentMessage::ListChanged()
{
    // An append leaves the current message where it is (or at the newest, which is the new
    // one); a list that got shorter or was rewritten starts again at its newest message.
    const TStringList* list = FControl->Strings();
    if (list == nullptr)
        return;
    // A changed rewrite count means the list was cleared or replaced, so the old index no longer
    // names the same message.
    if (list->RewriteCount() != FRewriteCount || FIndex >= list->Count()) {
        FRewriteCount = list->RewriteCount();
        FAtNewest = true;
    }
}

bool CurrentMessage::KeyPressed(const QKeyEvent& event)
{
    // The keypad flag is dropped so that the keypad's arrows, Home and End count with Alt too.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::AltModifier)
        return false;
    switch (event.key()) {
    case Qt::Key_Up: Move(Step::Previous); return true;
    case Qt::Key_Down: Move(Step::Next); return true;
    case Qt::Key_Home: Move(Step::First); return true;
    case Qt::Key_End: Move(Step::Newest); return true;
    default: return false;
    }
}

void CurrentMessage::Move(Step step)
{
    const int current = Index();
    if (current < 0)
        return;
    const int count = FControl->Strings()->Count();
    int target = current;
    switch (step) {
    case Step::Previous: target = current > 0 ? current - 1 : 0; break;
    case Step::Next: target = current + 1 < count ? current + 1 : count - 1; break;
    case Step::First: target = 0; break;
    case Step::Newest: target = count - 1; break;
    }
    MoveTo(target, true);
}

void CurrentMessage::MoveTo(int index, bool scroll)
{
    const int count = FControl->Strings()->Count();
    // Landing on the last message makes it follow new messages again, since Index then reads the
    // newest.
    FAtNewest = index == count - 1;
    FIndex = index;
    if (scroll)
        FControl->ScrollMessageIntoView(index);
    // Said again at either end too, so that a reader hears where it stands.
    FEvents.CurrentMoved();
}

void CurrentMessage::ScrolledByKey(unsigned key)
{
    const int count = FControl->Strings()->Count();
    if (count == 0)
        return;
    switch (key) {
    case VK_HOME: MoveTo(0, false); break;
    case VK_END: MoveTo(count - 1, false); break;
    case VK_PRIOR:
    case VK_NEXT: {
        // Page Down takes the last message that starts in the view and Page Up the first. Before
        // any layout pass the edge is -1 and the current message stays where it is.
        const int edge = FControl->MessageAtViewEdge(key == VK_NEXT);
        if (edge >= 0)
            MoveTo(edge, false);
        break;
    }
    default: break;
    }
}

} // namespace chat_view
