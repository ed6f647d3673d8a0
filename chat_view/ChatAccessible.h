#pragma once

#include <QAccessibleWidget>

#include <unordered_map>
#include <vector>

class ChatAccessibleMessage;
class TChatControl;
class TStringList;

// The transcript as assistive technology sees it: a list whose items are the messages, oldest
// first. Its vertical scroll bar is not among them: the window or panel that holds the control
// shows the bar after it (toolkit/ContainerAccessible), so that a reader counts messages only. It is created by Qt's
// accessibility framework when a client first asks for the control, through the factory that
// InstallFactory registers.
//
// An item exists only once a client has asked for it by index. The items asked for last are
// kept, up to KeptItems of them, and so is the current message's; an older one is released when
// a new one is made, and all of them when the list is cleared or replaced (or the control goes).
// So a long transcript costs nothing here while nobody reads it, and a reader that walks all of
// it holds no more than a few thousand items at any time. A client that asks again for a
// released item gets a new one. Items read the message they stand for when asked, never a copy.
class ChatAccessible : public QAccessibleWidget
{
public:
    static constexpr std::size_t KeptItems = 4096;

    explicit ChatAccessible(TChatControl* control);
    ~ChatAccessible() override;

    // Registers the factory that gives every TChatControl this interface. Safe to call often.
    static void InstallFactory();

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // Forgets every item made so far, as after the list was cleared or replaced: their ids stop
    // naming anything, and a client that asks again gets new items.
    void ForgetItems();
    // How many items are made and kept now.
    std::size_t ItemsKept() const { return FItems.size(); }

    // Shows the notice with this text: a screen reader speaks it, wherever the focus is.
    void Announce(const QString& text);
    // The notice (made on first use).
    QAccessibleInterface* Notice();

    // The control, or nullptr while it is being destroyed.
    TChatControl* Control() const;
    // Its messages, or nullptr while it is being destroyed.
    const TStringList* Messages() const;
    int MessageCount() const;

private:
    ChatAccessibleMessage* KeptItem(int index, QAccessible::Id id) const;
    void ReleaseOldestItem() const;

    // The items made so far, by index, and their indices in the order they were made (a ring
    // of KeptItems entries, FNextOut the oldest once it is full).
    mutable std::unordered_map<int, QAccessible::Id> FItems;
    mutable std::vector<int> FMadeOrder;
    mutable std::size_t FNextOut = 0;
    QAccessible::Id FNoticeId = 0;
};
