/*
 * Stores each control's alignment, anchors and tab order as dynamic properties on the control and
 * keeps one ControlLayout child per parent, which runs Arrange whenever the parent is resized or
 * shown. SetAlign arranges at once; SetAnchors records the control's current distances to the
 * parent's right and bottom edges, which Arrange uses to stretch or move anchored controls. Each
 * setter notifies through NotifyChange only when the value actually changed.
 */
#include "toolkit/ControlLayout.h"

#include <QEvent>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Dynamic property names, distinct from the declared property names Align, Anchors and TabOrder
// that NotifyChange looks up.
constexpr const char* kAlign = "_toolkit_align";
constexpr const char* kAnchors = "_toolkit_anchors";
constexpr const char* kTabOrder = "_toolkit_tab_order";
constexpr const char* kRightDistance = "_toolkit_right_distance";
constexpr const char* kBottomDistance = "_toolkit_bottom_distance";

// Tells those who watch control's property Name that its value changed: emits the property's
// NOTIFY signal, with the new value where the signal takes it, if the control's class declares
// the property with one. So each control class only declares its signals, and every change made
// here reaches them, whichever class's setter made it.
void NotifyChange(QWidget* control, const char* name)
{
    const QMetaObject* meta = control->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        return;
    const QMetaProperty property = meta->property(index);
    if (!property.hasNotifySignal())
        return;
    const QMetaMethod signal = property.notifySignal();
    if (signal.parameterCount() == 0) {
        signal.invoke(control, Qt::DirectConnection);
        return;
    }
    const QVariant value = property.read(control);
    // A one-argument signal is emitted only when its parameter type equals the value's type; a
    // signal of any other shape is skipped.
    if (signal.parameterCount() == 1 && signal.parameterMetaType(0) == value.metaType())
        signal.invoke(control, Qt::DirectConnection, QGenericArgument(value.metaType().name(), value.constData()));
}

} // namespace

ControlLayout::ControlLayout(QWidget* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ControlLayout"));
    parent->installEventFilter(this);
}

ControlLayout* ControlLayout::For(QWidget* parent)
{
    if (!parent)
        return nullptr;
    // At most one layout per parent: a direct child found by type is reused, so repeated setters
    // create nothing new.
    if (auto* existing = parent->findChild<ControlLayout*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ControlLayout(parent);
}

void ControlLayout::SetAlign(QWidget* control, TAlign align)
{
    // Compared before storing, so changed reflects the old value; an unset Align reads as 0,
    // alNone.
    const bool changed = align != Align(control);
    control->setProperty(kAlign, int(align));
    For(control->parentWidget());
    // Arranged at once, unlike SetAnchors, which waits for the parent's next resize or show.
    Arrange(control->parentWidget());
    if (changed)
        NotifyChange(control, "Align");
}

TAlign ControlLayout::Align(const QWidget* control)
{
    return TAlign(control->property(kAlign).toInt());
}

void ControlLayout::SetAnchors(QWidget* control, TAnchors anchors)
{
    const bool changed = anchors != Anchors(control);
    control->setProperty(kAnchors, int(anchors));
    // The distances come from the geometry the control has now; moving it later without calling
    // SetAnchors again leaves the old distances in force.
    RecordAnchorDistances(control);
    For(control->parentWidget());
    if (changed)
        NotifyChange(control, "Anchors");
}

TAnchors ControlLayout::Anchors(const QWidget* control)
{
    const QVariant stored = control->property(kAnchors);
    // Never set: left and top, under which Arrange leaves the control where it is.
    if (!stored.isValid())
        return TAnchors(toolkit::akLeft | toolkit::akTop);
    return TAnchors(stored.toInt());
}

void ControlLayout::SetTabOrder(QWidget* control, int order)
{
    const bool changed = order != TabOrder(control);
    control->setProperty(kTabOrder, order);
    if (changed)
        NotifyChange(control, "TabOrder");
}

int ControlLayout::TabOrder(const QWidget* control)
{
    const QVariant stored = control->property(kTabOrder);
    return stored.isValid() ? stored.toInt() : -1;
}

void ControlLayout::RecordAnchorDistances(QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return;
    const QRect g = control->geometry();
    // QRect::right() is the last column, hence the -1: parent width 200, control at x 10 of width
    // 50 gives right() 59 and a distance of 200 - 59 - 1 = 140.
    control->setProperty(kRightDistance, parent->width() - g.right() - 1);
    control->setProperty(kBottomDistance, parent->height() - g.bottom() - 1);
}

void ControlLayout::Arrange(QWidget* parent)
{
    if (!parent)
        return;
    QRect client = parent->contentsRect();
    // One bucket per TAlign value, indexed by the enum; each keeps the children's order.
    std::vector<QWidget*> byAlign[6];
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        byAlign[Align(widget)].push_back(widget);
    }
    // Edge-aligned controls take their strips in order: top, bottom, left, right; the client
    // control gets what is left.
    for (QWidget* w : byAlign[toolkit::alTop]) {
        w->setGeometry(client.left(), client.top(), client.width(), w->height());
        client.setTop(client.top() + w->height());
    }
    for (QWidget* w : byAlign[toolkit::alBottom]) {
        w->setGeometry(client.left(), client.bottom() + 1 - w->height(), client.width(), w->height());
        client.setBottom(client.bottom() - w->height());
    }
    for (QWidget* w : byAlign[toolkit::alLeft]) {
        w->setGeometry(client.left(), client.top(), w->width(), client.height());
        client.setLeft(client.left() + w->width());
    }
    for (QWidget* w : byAlign[toolkit::alRight]) {
        w->setGeometry(client.right() + 1 - w->width(), client.top(), w->width(), client.height());
        client.setRight(client.right() - w->width());
    }
    for (QWidget* w : byAlign[toolkit::alClient])
        w->setGeometry(client.left(), client.top(), std::max(client.width(), 0), std::max(client.height(), 0));

    for (QWidget* w : byAlign[toolkit::alNone]) {
        const QVariant right = w->property(kRightDistance);
        // Only controls whose anchors were set have a recorded distance; the others are left
        // untouched.
        if (!right.isValid())
            continue;
        const TAnchors anchors = Anchors(w);
        QRect g = w->geometry();
        // Example: parent widened to 300 with distance 140 gives rightEdge 160; with left and
        // right anchors setRight(159) stretches the control, with right alone moveRight(159)
        // shifts it and keeps its width.
        const int rightEdge = parent->width() - right.toInt(); // one past the control's last column
        const int bottomEdge = parent->height() - w->property(kBottomDistance).toInt();
        if (anchors & toolkit::akRight) {
            if (anchors & toolkit::akLeft)
                g.setRight(rightEdge - 1);
            else
                g.moveRight(rightEdge - 1);
        }
        if (anchors & toolkit::akBottom) {
            if (anchors & toolkit::akTop)
                g.setBottom(bottomEdge - 1);
            else
                g.moveBottom(bottomEdge - 1);
        }
        w->setGeometry(g);
    }
}

bool ControlLayout::eventFilter(QObject* watched, QEvent* event)
{
    // Only the parent's own events count, and the event is passed on rather than consumed.
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Arrange(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}
