#pragma once

#include "toolkit/Export.h"

#include <QFlags>
#include <QMargins>
#include <QObject>

class QWidget;

// How a control sits in its parent: aligned to an edge or filling what the aligned controls
// leave (Align), or keeping its distances from chosen edges when the parent resizes (Anchors).
namespace toolkit {
Q_NAMESPACE_EXPORT(CHAT_EXPORT)

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)

enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)

} // namespace toolkit

Q_DECLARE_OPERATORS_FOR_FLAGS(toolkit::TAnchors)

using toolkit::TAlign;
using toolkit::TAnchors;

// Keeps the aligned and anchored children of one parent in place. It is created for a parent
// the first time one of its children is aligned or anchored, and arranges them whenever the
// parent's size changes. It is not a QLayout: it is a child object of the parent that filters
// the parent's events and sets the children's geometry itself, so the parent has no layout()
// and neither takes size hints from its children nor gives any.
//
// A change of a control's Align, Anchors or TabOrder made here emits the NOTIFY signal that the
// control's class declares for that property, if it declares one.
class CHAT_EXPORT ControlLayout : public QObject
{
    Q_OBJECT

public:
    static void SetAlign(QWidget* control, TAlign align);
    static TAlign Align(const QWidget* control);
    static void SetAnchors(QWidget* control, TAnchors anchors);
    static TAnchors Anchors(const QWidget* control);
    // The position in the tab order among the control's siblings.
    static void SetTabOrder(QWidget* control, int order);
    static int TabOrder(const QWidget* control);

    // Puts the aligned and anchored children of parent where they belong now.
    static void Arrange(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ControlLayout(QWidget* parent);
    static ControlLayout* For(QWidget* parent);
    static void RecordAnchorDistances(QWidget* control);
};
