/*
 * Presents a widget's accessible children as Qt lists them, with each list-role scroll area
 * followed by its vertical scroll bar while that bar is visible. Children builds this sequence
 * afresh on every call, and childCount, child, indexOfChild and childAt all read from it, so their
 * indices agree only while Qt's children and the bars' visibility stay the same between calls.
 */
#include "toolkit/ContainerAccessible.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

ContainerAccessible::ContainerAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

QScrollBar* ContainerAccessible::ListScrollBar(QWidget* widget)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    // A hidden bar is left out, so the sequence changes length when a bar appears or disappears.
    if (area == nullptr || !area->verticalScrollBar()->isVisible())
        return nullptr;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(area);
    return iface != nullptr && iface->role() == QAccessible::List ? area->verticalScrollBar() : nullptr;
}

std::vector<QAccessibleInterface*> ContainerAccessible::Children() const
{
    std::vector<QAccessibleInterface*> children;
    const int count = QAccessibleWidget::childCount();
    children.reserve(std::size_t(count) + 1);
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface* iface = QAccessibleWidget::child(i);
        // A null child is dropped, so from here on an index can differ from Qt's own index.
        if (iface == nullptr)
            continue;
        children.push_back(iface);
        if (QScrollBar* bar = ListScrollBar(qobject_cast<QWidget*>(iface->object())))
            if (QAccessibleInterface* barIface = QAccessible::queryAccessibleInterface(bar))
                children.push_back(barIface);
    }
    return children;
}

int ContainerAccessible::childCount() const
{
    return static_cast<int>(Children().size());
}

QAccessibleInterface* ContainerAccessible::child(int index) const
{
    const std::vector<QAccessibleInterface*> children = Children();
    // A negative or past-the-end index gives nullptr.
    return index >= 0 && std::size_t(index) < children.size() ? children[std::size_t(index)] : nullptr;
}

int ContainerAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const std::vector<QAccessibleInterface*> children = Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] == child)
            return static_cast<int>(i);
    }
    return -1;
}

QAccessibleInterface* ContainerAccessible::childAt(int x, int y) const
{
    // A list's scroll bar lies within the list's outline: it is looked for first.
    const std::vector<QAccessibleInterface*> children = Children();
    for (QAccessibleInterface* iface : children) {
        if (iface->role() == QAccessible::ScrollBar && iface->isValid() && iface->rect().contains(x, y))
            return iface;
    }
    // Only then any other valid child containing the point, in sequence order.
    for (QAccessibleInterface* iface : children) {
        if (iface->isValid() && iface->rect().contains(x, y))
            return iface;
    }
    return nullptr;
}
