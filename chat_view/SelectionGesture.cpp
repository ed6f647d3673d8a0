#include "chat_view/SelectionGesture.h"

#include "chat_view/ChatControl.h"

#include <QTextBoundaryFinder>

namespace chat_view {

std::pair<TextPosition, TextPosition> SelectionGesture::unitAround(TextPosition position) const
{
    const QStringView text = FControl.Strings()->StringView(position.message);
    if (FUnit == Unit::Message)
        return {{position.message, 0}, {position.message, text.size()}};
    // Unicode's word boundaries: the word the boundary is in, or the word it starts when it is
    // between two.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text.data(), static_cast<int>(text.size()));
    qsizetype start = position.offset, end = position.offset;
    if (position.offset < text.size()) {
        finder.setPosition(static_cast<int>(position.offset) + 1);
        start = finder.toPreviousBoundary();
        finder.setPosition(static_cast<int>(position.offset));
        end = finder.toNextBoundary();
    } else if (position.offset > 0) {
        finder.setPosition(static_cast<int>(position.offset));
        start = finder.toPreviousBoundary();
    }
    if (start < 0)
        start = 0;
    if (end < 0)
        end = text.size();
    return {{position.message, start}, {position.message, end}};
}

void SelectionGesture::press(QPoint pos, Qt::KeyboardModifiers shift, int clicks)
{
    const TextPosition at = FControl.PositionAt(pos);
    FLastPos = pos;
    if (at.message < 0)
        return;
    FHeld = true;
    if (clicks == 1 && (shift & Qt::ShiftModifier) && FControl.FSelection.anchored()) {
        FUnit = Unit::Character;
        FControl.SetSelection(FControl.FSelection.anchor(), at);
        return;
    }
    FUnit = clicks == 2 ? Unit::Word : clicks >= 3 ? Unit::Message : Unit::Character;
    if (FUnit == Unit::Character) {
        FControl.SetSelection(at, at);
        return;
    }
    // The character after the boundary under the pointer decides the word: a double click on a
    // word's left half selects that word, not the space before it.
    std::tie(FUnitStart, FUnitEnd) = unitAround(at);
    FControl.SetSelection(FUnitStart, FUnitEnd);
}

void SelectionGesture::move(QPoint pos)
{
    if (!FHeld)
        return;
    FLastPos = pos;
    // Beyond the view the transcript scrolls by as far as the pointer is past its edge.
    const int height = FControl.ClientHeight();
    if (pos.y() < 0)
        FControl.ScrollBy(pos.y());
    else if (pos.y() >= height)
        FControl.ScrollBy(pos.y() - height + 1);
    extendTo(pos);
}

void SelectionGesture::scrolled()
{
    if (FHeld)
        extendTo(FLastPos);
}

void SelectionGesture::extendTo(QPoint pos)
{
    const TextPosition at = FControl.PositionAt(pos);
    if (at.message < 0)
        return;
    if (FUnit == Unit::Character) {
        FControl.SetSelection(FControl.FSelection.anchor(), at);
        return;
    }
    const auto [start, end] = unitAround(at);
    if (at < FUnitStart)
        FControl.SetSelection(FUnitEnd, start);
    else
        FControl.SetSelection(FUnitStart, std::max(end, FUnitEnd));
}

bool SelectionGesture::release(QPoint pos)
{
    if (!FHeld)
        return false;
    FHeld = false;
    FLastPos = pos;
    return !FControl.FSelection.empty();
}

} // namespace chat_view
