#pragma once

#include <QAccessibleInterface>

class ChatAccessible;

// An object of the transcript's accessibility tree that hangs below its list (ChatAccessible)
// and has nothing below it: a message, a notice. Its parent is the list and its window the
// list's; it has no children, and its text is not set from outside.
class ChatAccessibleLeaf : public QAccessibleInterface
{
public:
    explicit ChatAccessibleLeaf(ChatAccessible* list) : FList(list) {}

    ChatAccessible* List() const { return FList; }

    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

private:
    ChatAccessible* FList;
};
