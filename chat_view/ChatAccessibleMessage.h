#pragma once

#include "chat_view/ChatAccessibleLeaf.h"
#include "chat_view/ChatAccessibleMessageText.h"
#include "platform/ReadingFlow.h"

#include <vector>

class ChatAccessible;

// One message of the transcript, for assistive technology: a list item named by the message's
// text as it stands now, described by its participant and its place in the list ("first
// participant, 3 of 1000"), placed on its bubble while the bubble is in view and marked
// off-screen and invisible while it is not. Items can take the focus and be selected: the
// current message is the selected one, and the focused one while the transcript has the focus.
// Its text interface is the message's own text (ChatAccessibleMessageText); a reader that reads
// on from it ("say all") goes on to the next message, and so to the newest (ReadingFlowPart).
class ChatAccessibleMessage : public ChatAccessibleLeaf, public ReadingFlowPart
{
public:
    ChatAccessibleMessage(ChatAccessible* list, int index);

    int Index() const { return FIndex; }

    // A message's text as a reader gets it: whole. A NUL, which would end the text on its way to
    // the reader, is given as the symbol for null (U+2400).
    static QString ReadableText(QStringView text);
    // "first participant" or "second participant", as the message is drawn.
    static QString ParticipantName(int participant);

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    // The message's text (see ChatAccessibleMessageText).
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The previous and the next message's items (made if need be).
    std::pair<QAccessibleInterface*, QAccessibleInterface*> FlowNeighbours() const override;

private:
    // The bubble in screen coordinates while any of it is in the client area, else empty.
    QRect BubbleOnScreen() const;

    int FIndex;
    ChatAccessibleMessageText FText{*this};
};
