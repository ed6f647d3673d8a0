/*
 * Keeps a QLabel placed beside an edit box, on the side LabelPosition names and LabelSpacing
 * pixels away. Each setter stores its value, places the label again and emits its signal only if
 * the value differed. event() places the label again after each move, resize, show, hide or parent
 * change of the box, so the label follows the box.
 */
#include "toolkit/TLabeledEdit.h"

#include <QEvent>

#include <algorithm>

TLabeledEdit::TLabeledEdit(QWidget* AOwner) : TEdit(AOwner), FLabel(new QLabel(AOwner))
{
    FHintNamesBox = false; // the label names it
    FLabel->setObjectName(QStringLiteral("SubLabel"));
    // Makes the edit box the label's buddy.
    FLabel->setBuddy(this);
    FLabel->setTextFormat(Qt::PlainText);
}

void TLabeledEdit::SetEditLabelCaption(const QString& Value)
{
    // The comparison is taken before setText. The label is placed again even for an equal caption,
    // because the caption's width sets the label's size.
    const bool changed = Value != FLabel->text();
    FLabel->setText(Value);
    PlaceLabel();
    if (changed)
        Q_EMIT editLabelCaptionChanged(Value);
}

void TLabeledEdit::SetLabelPosition(TLabelPosition Value)
{
    const bool changed = Value != FPosition;
    FPosition = Value;
    PlaceLabel();
    if (changed)
        Q_EMIT labelPositionChanged(Value);
}

void TLabeledEdit::SetLabelSpacing(int Value)
{
    const bool changed = Value != FSpacing;
    FSpacing = Value;
    PlaceLabel();
    if (changed)
        Q_EMIT labelSpacingChanged(Value);
}

// No signal exists for the size, so nothing is emitted here.
void TLabeledEdit::SetEditLabelSize(const QSize& Value)
{
    FLabel->resize(Value);
    PlaceLabel();
}

void TLabeledEdit::PlaceLabel()
{
    // geometry() is in the parent's coordinates, so the label must share that parent for its
    // move() offsets to line up with the box.
    if (FLabel->parentWidget() != parentWidget())
        FLabel->setParent(parentWidget());
    // The label is as large as its stored size, or as its text where the text needs more.
    FLabel->resize(std::max(FLabel->width(), FLabel->sizeHint().width()), FLabel->height());
    const QRect box = geometry();
    const QSize label = FLabel->size();
    switch (FPosition) {
    case lpAbove: FLabel->move(box.left(), box.top() - label.height() - FSpacing); break;
    // bottom() is top + height - 1, hence the + 1. For a box with top 10 and height 20, bottom is
    // 29 and the label starts at 30 + 3 = 33 with the default spacing.
    case lpBelow: FLabel->move(box.left(), box.bottom() + 1 + FSpacing); break;
    case lpLeft:
        // Centres the label vertically on the box. For a box 21 high and a label 15 high, the
        // label sits (21 - 15) / 2 = 3 pixels below the box's top.
        FLabel->move(box.left() - label.width() - FSpacing, box.top() + (box.height() - label.height()) / 2);
        break;
    case lpRight:
        FLabel->move(box.right() + 1 + FSpacing, box.top() + (box.height() - label.height()) / 2);
        break;
    }
    // The label shows whenever the box would show within its parent, and always when there is no
    // parent.
    FLabel->setVisible(isVisibleTo(parentWidget()) || !parentWidget());
}

bool TLabeledEdit::event(QEvent* event)
{
    // The base class handles the event first, so geometry and visibility are already updated when
    // the label is placed.
    const bool result = TEdit::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        PlaceLabel();
        break;
    default:
        break;
    }
    return result;
}
