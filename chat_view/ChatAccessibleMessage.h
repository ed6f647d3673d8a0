#pragma once

#include <QAccessibleInterface>

#include <vector>

class ChatAccessible;

// One message of the transcript, for assistive technology: a list item named by the message's
// text as it stands now, described by its participant and its place in the list ("first
// participant, 3 of 1000"), placed on its bubble while the bubble is in view and marked
// off-screen and invisible while it is not. Items can take the focus and be selected: the
// current message is the selected one, and the focused one while the transcript has the focus.
//
// Its text, for a reader's "say all", is what is read from it on: this message and those after
// it, one line each with its participant ("first participant: Gamma"), up to ReadAhead messages
// or ReadAheadUnits UTF-16 units, whichever comes first (a reader asks again from where it
// stopped). Scrolling to a part of that text scrolls its message into view, leaving the
// current message where it is.
class ChatAccessibleMessage : public QAccessibleInterface, public QAccessibleTextInterface
{
public:
    static constexpr int ReadAhead = 200;
    static constexpr int ReadAheadUnits = 65536;

    ChatAccessibleMessage(ChatAccessible* list, int index);

    int Index() const { return FIndex; }
    ChatAccessible* List() const { return FList; }

    // A message's text as a reader gets it: whole. A NUL, which would end the text on its way to
    // the reader, is given as the symbol for null (U+2400).
    static QString ReadableText(QStringView text);
    // "first participant" or "second participant", as the message is drawn.
    static QString ParticipantName(int participant);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // The text read from this message on.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return static_cast<int>(ReadingText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    // The text read from this message on, and with Starts the offset where each line begins.
    QString ReadingText(std::vector<int>* Starts = nullptr) const;

    // The bubble in screen coordinates while any of it is in the client area, else empty.
    QRect BubbleOnScreen() const;

    ChatAccessible* FList;
    int FIndex;
};
