#pragma once

#include <cstdint>

class TChatControl;

// Tells assistive technology what changed in a transcript control, at most once per turn of the
// event loop: the control reports each change of its message list and of its scroll position,
// and the first report of a turn posts one call that, when the loop comes back, compares the list
// with what was last announced and raises
//   - a children-added event (ObjectCreated) for the new message when exactly one was appended;
//   - a model reset (a table-model change of type ModelReset, Qt 6.4's way of saying it) when the
//     list was cleared, replaced or rewritten, or when more than one message came;
//   - a visible-data change when the view scrolled.
// So a Generate of a million messages raises one event after it, not one per message. While no
// assistive technology is active nothing is posted; the reports then only keep what would have
// been announced up to date, with no allocation.
class ChatAccessibleEvents
{
public:
    explicit ChatAccessibleEvents(TChatControl* control);

    // After each change notification of the control's message list.
    void ListChanged();
    // After the control's scroll position changed.
    void ViewScrolled();

private:
    void Schedule();
    void Flush();
    void Remember();

    TChatControl* FControl;
    int FAnnouncedCount = 0;
    std::uint64_t FAnnouncedRewriteCount = 0;
    bool FScrolled = false;
    bool FScheduled = false;
};
