#pragma once

#include <QAccessibleWidget>

#include <unordered_map>

class ChatAccessibleMessage;
class TChatControl;
class TStringList;

// The transcript as assistive technology sees it: a list whose items are the messages, oldest
// first. It is created by Qt's accessibility framework when a client first asks for the control,
// through the factory that InstallFactory registers.
//
// An item exists only once a client has asked for it by index, and stays until the list is
// cleared or replaced (or the control goes), so a long transcript costs nothing here while
// nobody reads it. Items read the message they stand for when asked, never a copy of it.
class ChatAccessible : public QAccessibleWidget
{
public:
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

    // The control, or nullptr while it is being destroyed.
    TChatControl* Control() const;
    // Its messages, or nullptr while it is being destroyed.
    const TStringList* Messages() const;

private:
    ChatAccessibleMessage* KeptItem(int index, QAccessible::Id id) const;

    // The items made so far, by index.
    mutable std::unordered_map<int, QAccessible::Id> FItems;
};
