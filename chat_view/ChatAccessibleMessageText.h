#pragma once

#include <QAccessibleTextInterface>

#include <memory>

class ChatAccessibleMessage;
class LinePositions;

// A message's text for assistive technology: its characters, the text at an offset by
// character, word, sentence (Qt's boundaries) and by line (the lines the bubble shows), where
// each character is on screen, and the part of the transcript's selection within the message,
// which a reader can also set.
class ChatAccessibleMessageText : public QAccessibleTextInterface
{
public:
    explicit ChatAccessibleMessageText(const ChatAccessibleMessage& item) : FItem(item) {}

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;

    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    QString text(int startOffset, int endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;

    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;

    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    // The message's lines as its bubble shows them, or nothing while it is not laid out.
    std::unique_ptr<LinePositions> Lines() const;

    const ChatAccessibleMessage& FItem;
};
