#pragma once

#include "chat_view/ChatAccessibleLeaf.h"

class ChatAccessible;

// A short spoken notice about the transcript: a new message and who wrote it, or how many
// messages a replaced list holds. It is a notification that is shown each time it has something
// new to say; screen readers speak a notification as it is shown, wherever the keyboard focus
// is, and leave their focus where it was. It hangs below the list without being one of its
// items, so that it is never counted among the messages.
class ChatAccessibleNotice : public ChatAccessibleLeaf
{
public:
    explicit ChatAccessibleNotice(ChatAccessible* list) : ChatAccessibleLeaf(list) {}

    void SetText(const QString& text) { FText = text; }

    bool isValid() const override { return true; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? FText : QString(); }
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QString FText;
};
