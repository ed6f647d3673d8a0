#pragma once

#include <cstdint>

class QKeyEvent;
class TChatControl;

namespace chat_view {

class ChatAccessibleEvents;

// The transcript's current message: the one a reader is at while reading the messages one by
// one. It is the newest message until the reader moves away from it, and follows new messages
// while it is at the newest; clearing or replacing the list puts it back at the newest.
//
// Keys, while the transcript has the focus (they are not in the scroll key table):
//     Alt+Up     the previous message          Alt+Home   the first message
//     Alt+Down   the next message              Alt+End    the newest message
// Each one scrolls the message into view, as little as it takes, and a reader hears it.
// The scroll keys of the table keep their effect; Home and End also make the first and the
// newest message the current one, and Page Up and Page Down the message at the top and at the
// bottom of the view they scrolled to.
class CurrentMessage
{
public:
    CurrentMessage(TChatControl* control, ChatAccessibleEvents& events);

    // The current message's index, or -1 while the transcript is empty.
    int Index() const;

    // After each change notification of the control's message list.
    void ListChanged();
    // A key press for the control: true when it was one of the keys above and has been handled.
    bool KeyPressed(const QKeyEvent& event);
    // After the control scrolled for a key of the scroll key table (a virtual key).
    void ScrolledByKey(unsigned key);

private:
    enum class Step { Previous, Next, First, Newest };
    void Move(Step step);
    void MoveTo(int index, bool scroll);

    TChatControl* FControl;
    ChatAccessibleEvents& FEvents;
    int FIndex = 0; // while not at the newest
    bool FAtNewest = true;
    std::uint64_t FRewriteCount = 0; // the list's, when the current message was last placed
};

} // namespace chat_view
