/*
 * Exposes a list's vertical scroll bar to assistive technology through the value interface: its
 * position, range and single step, which a reader may also set. ListOf decides for the factory
 * whether a bar qualifies. It must be the vertical bar of a scroll area whose interface has the
 * List role, and whose parent widget's interface is a ContainerAccessible. parent repeats the
 * structural part of that check at each call, because the bar can be moved after its interface is
 * made.
 */
#include "toolkit/ListScrollBarAccessible.h"

#include "toolkit/ContainerAccessible.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

ListScrollBarAccessible::ListScrollBarAccessible(QScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

QAbstractScrollArea* ListScrollBarAccessible::ListOf(QScrollBar* bar)
{
    // A scroll area keeps its bars in containers of its own, its children.
    QWidget* holder = bar != nullptr ? bar->parentWidget() : nullptr;
    // The area is two levels up, above the holder widget. A horizontal bar, or an area with no
    // parent widget, is left to Qt.
    auto* area = holder != nullptr ? qobject_cast<QAbstractScrollArea*>(holder->parentWidget()) : nullptr;
    if (area == nullptr || area->verticalScrollBar() != bar || area->parentWidget() == nullptr)
        return nullptr;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(area);
    if (list == nullptr || list->role() != QAccessible::List)
        return nullptr;
    // Only the library's own container interface places the bar beside the list.
    return dynamic_cast<ContainerAccessible*>(QAccessible::queryAccessibleInterface(area->parentWidget())) != nullptr
        ? area
        : nullptr;
}

QScrollBar* ListScrollBarAccessible::Bar() const
{
    return static_cast<QScrollBar*>(widget());
}

QAccessibleInterface* ListScrollBarAccessible::parent() const
{
    // The bar may have been taken out of its scroll area since (a scroll area given another bar).
    QWidget* holder = Bar()->parentWidget();
    auto* area = holder != nullptr ? qobject_cast<QAbstractScrollArea*>(holder->parentWidget()) : nullptr;
    if (area == nullptr || area->verticalScrollBar() != Bar() || area->parentWidget() == nullptr)
        return QAccessibleWidget::parent();
    // The parent is the list's container rather than the scroll area, so the bar is reported as
    // the list's sibling.
    return QAccessible::queryAccessibleInterface(area->parentWidget());
}

QString ListScrollBarAccessible::text(QAccessible::Text t) const
{
    // The value text is the bar's position as a plain number, such as "40".
    if (t == QAccessible::Value)
        return QString::number(Bar()->value());
    return QAccessibleWidget::text(t);
}

void* ListScrollBarAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant ListScrollBarAccessible::currentValue() const
{
    return Bar()->value();
}

void ListScrollBarAccessible::setCurrentValue(const QVariant& value)
{
    // A variant that is not a number gives 0, and the bar clamps the value to its range.
    Bar()->setValue(value.toInt());
}

QVariant ListScrollBarAccessible::maximumValue() const
{
    return Bar()->maximum();
}

QVariant ListScrollBarAccessible::minimumValue() const
{
    return Bar()->minimum();
}

QVariant ListScrollBarAccessible::minimumStepSize() const
{
    return Bar()->singleStep();
}
