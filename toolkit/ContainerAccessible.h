#pragma once

#include <QAccessibleWidget>

#include <vector>

class QScrollBar;

// How assistive technology sees a window or a panel of the class library: the controls in it,
// as Qt gives them, and after a control that is a list of items in a scroll area (its accessible
// role is List) that list's vertical scroll bar while the bar is shown. The bar is the list's
// neighbour rather than its child, as Qt's own list views do it, so that a reader counts only
// items among the list's children ("3 of 1000"); it stays in the tree with its value
// (ListScrollBarAccessible).
class ContainerAccessible : public QAccessibleWidget
{
public:
    ContainerAccessible(QWidget* widget, QAccessible::Role role);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The shown vertical scroll bar of a list in a scroll area, which its container shows beside
    // it; nullptr for any other widget.
    static QScrollBar* ListScrollBar(QWidget* widget);

private:
    // Qt's children, each list followed by its shown scroll bar.
    std::vector<QAccessibleInterface*> Children() const;
};
