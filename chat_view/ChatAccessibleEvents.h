#pragma once

#include <QString>

#include <cstdint>

class TChatControl;

namespace chat_view {

// Tells assistive technology what changed in a transcript control, at most once per turn of the
// event loop: the control reports each change of its message list and of its scroll position,
// and the first report of a turn posts one call that, when the loop comes back, compares the list
// with what was last announced and raises
//   - a children-added event (ObjectCreated) for the new message when exactly one was appended;
//   - a model reset (a table-model change of type ModelReset, Qt 6.4's way of saying it) when the
//     list was cleared, replaced or rewritten, or when more than one message came;
//   - a visible-data change when the view scrolled.
// So a Generate of a million messages raises one event after it, not one per message. Beside
// these, a screen reader is told what to say: a new message is spoken once, with who wrote it,
// through the list's notice (ChatAccessibleNotice) while the focus is elsewhere, or as the new
// current item taking the focus while the transcript has it; a list cleared or replaced is
// spoken as one sentence with its new number of messages. The current message (CurrentMessage)
// takes the focus, as a list view's current item does, when the transcript gets the focus and
// whenever it moves. While no assistive technology is active nothing is posted or raised; the
// reports then only keep what would have been announced up to date, with no allocation.
class ChatAccessibleEvents
{
public:
    explicit ChatAccessibleEvents(TChatControl* control);

    // After each change notification of the control's message list.
    void ListChanged();
    // After the control's scroll position changed.
    void ViewScrolled();
    // After the control took the keyboard focus.
    void FocusEntered();
    // After the current message moved (or was asked for again at either end).
    void CurrentMoved();

    // The sentence said for a list of that many messages.
    static QString CountSentence(int count);

private:
    void Schedule();
    void Flush();
    void Remember();
    void FocusCurrent();

    TChatControl* FControl;
    int FAnnouncedCount = 0;
    std::uint64_t FAnnouncedRewriteCount = 0;
    bool FScrolled = false;
    bool FFocusEntered = false;
    bool FScheduled = false;
};

} // namespace chat_view
