#pragma once

#include <QAccessibleInterface>

class ChatAccessible;

// A short spoken notice about the transcript: a new message and who wrote it, or how many
// messages a replaced list holds. It is a notification that is shown each time it has something
// new to say; screen readers speak a notification as it is shown, wherever the keyboard focus
// is, and leave their focus where it was. It hangs below the list without being one of its
// items, so that it is never counted among the messages.
class ChatAccessibleNotice : public QAccessibleInterface
{
public:
    explicit ChatAccessibleNotice(ChatAccessible* list) : FList(list) {}

    void SetText(const QString& text) { FText = text; }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? FText : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    ChatAccessible* FList;
    QString FText;
};
