#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

class QAbstractScrollArea;
class QScrollBar;

// The vertical scroll bar of a list in a scroll area, for assistive technology, where the list's
// container shows it beside the list (ContainerAccessible): a scroll bar whose parent is that
// container, with its value, range and step, which a reader can also set.
class ListScrollBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ListScrollBarAccessible(QScrollBar* bar);

    // The list whose bar this is when its container shows the bar beside it, else nullptr: then
    // the bar is left to Qt.
    static QAbstractScrollArea* ListOf(QScrollBar* bar);

    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    QScrollBar* Bar() const;
};
