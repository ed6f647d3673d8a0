/*
 * Implements a message item's text interface over the control's string at that item's index, read
 * fresh on each call. Line queries, character boxes and hit tests build a LinePositions layout on
 * demand through Lines, from the control's font, bubble and widths, and drop it when the call
 * returns. Selection calls map onto the control's single selection, with both ends kept inside
 * this message.
 */
#include "chat_view/ChatAccessibleMessageText.h"

#include "chat_view/ChatAccessible.h"
#include "chat_view/ChatAccessibleMessage.h"
#include "chat_view/ChatControl.h"
#include "chat_view/LinePositions.h"
#include "text/TextEngine.h"

#include <algorithm>

std::unique_ptr<LinePositions> ChatAccessibleMessageText::Lines() const
{
    if (!FItem.isValid())
        return nullptr;
    TChatControl* control = FItem.List()->Control();
    const QRect bubble = control->MessageBubbleRect(FItem.Index());
    // With an empty bubble there is nothing to measure, so every query that needs the layout
    // fails.
    if (bubble.isEmpty())
        return nullptr;
    // The text lies BubbleInset pixels inside the outline.
    const int inset = TChatControl::BubbleInset;
    // The wrap width is half the client width less Margin; with a client width of 800 and a Margin
    // of 12 it would be 388. The text rect is the bubble shrunk by the inset on every side.
    return std::make_unique<LinePositions>(*text::TextEngine::ForFont(control->font()),
                                           control->Strings()->StringView(FItem.Index()),
                                           control->ClientWidth() / 2 - TChatControl::Margin,
                                           bubble.adjusted(inset, inset, -inset, -inset),
                                           control->MessageParticipant(FItem.Index()) == 1, control->ClientWidth());
}

int ChatAccessibleMessageText::characterCount() const
{
    // The raw length is used; ReadableText keeps it unchanged, so these offsets match what text
    // returns.
    return FItem.isValid() ? static_cast<int>(FItem.List()->Messages()->StringView(FItem.Index()).size()) : 0;
}

QString ChatAccessibleMessageText::text(int startOffset, int endOffset) const
{
    if (!FItem.isValid())
        return {};
    const QStringView all = FItem.List()->Messages()->StringView(FItem.Index());
    // Start is clamped into [0, size] and end into [start, size]; a negative end means the end of
    // the text. Example: with size 5, text(3, 1) is empty and text(-2, -1) is the whole text.
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, all.size());
    const qsizetype end = endOffset < 0 ? all.size() : std::clamp<qsizetype>(endOffset, start, all.size());
    return ChatAccessibleMessage::ReadableText(all.sliced(start, end - start));
}

QString ChatAccessibleMessageText::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                int* startOffset, int* endOffset) const
{
    // Word, character and sentence boundaries use the base class's handling.
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    // A line as the bubble shows it, with the space or line break that ended it.
    *startOffset = *endOffset = -1;
    const std::unique_ptr<LinePositions> lines = Lines();
    const int count = characterCount();
    // An offset equal to count, the caret after the last character, is accepted and falls on the
    // last line.
    if (!lines || offset < 0 || offset > count)
        return {};
    const int line = lines->lineOf(std::min(offset, count));
    *startOffset = static_cast<int>(lines->lineStart(line));
    *endOffset = line + 1 < lines->lineCount() ? static_cast<int>(lines->lineStart(line + 1)) : count;
    return text(*startOffset, *endOffset);
}

QRect ChatAccessibleMessageText::characterRect(int offset) const
{
    const std::unique_ptr<LinePositions> lines = Lines();
    // Unlike textAtOffset, the offset at count has no box here.
    if (!lines || offset < 0 || offset >= characterCount())
        return {};
    const int line = lines->lineOf(offset);
    const QRect box = lines->lineBox(line);
    // The edges at offset and offset + 1 may come in either order; min and max, then floor and
    // ceil - 1, cover every pixel the character touches. Example: 10.4 and 17.6 give x from 10 to
    // 17.
    const qreal from = lines->boundaryX(line, offset), to = lines->boundaryX(line, offset + 1);
    const QRect character(QPoint(qFloor(std::min(from, to)), box.top()),
                          QPoint(qCeil(std::max(from, to)) - 1, box.bottom()));
    // Line boxes are in viewport coordinates; this moves the box to the screen.
    return character.translated(FItem.List()->Control()->viewport()->mapToGlobal(QPoint(0, 0)));
}

int ChatAccessibleMessageText::offsetAtPoint(const QPoint& point) const
{
    if (!FItem.isValid())
        return -1;
    TChatControl* control = FItem.List()->Control();
    const QPoint local = control->viewport()->mapFromGlobal(point);
    // A point outside this message's bubble gives -1, even if another message lies there.
    if (!control->MessageBubbleRect(FItem.Index()).contains(local))
        return -1;
    const std::unique_ptr<LinePositions> lines = Lines();
    return lines ? static_cast<int>(lines->offsetAt(local)) : -1;
}

void ChatAccessibleMessageText::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !FItem.isValid())
        return;
    // The control's selection is asked for its range within this index and character count, and
    // that range becomes the offsets.
    const auto [from, to] = FItem.List()->Control()->Selection().rangeIn(FItem.Index(), characterCount());
    *startOffset = static_cast<int>(from);
    *endOffset = static_cast<int>(to);
}

int ChatAccessibleMessageText::selectionCount() const
{
    int start = 0, end = 0;
    selection(0, &start, &end);
    // An empty range counts as no selection.
    return start < end ? 1 : 0;
}

void ChatAccessibleMessageText::addSelection(int startOffset, int endOffset)
{
    // Only one selection exists, so adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void ChatAccessibleMessageText::removeSelection(int selectionIndex)
{
    // The control's selection is cleared only when some of it lies in this message.
    if (selectionIndex == 0 && selectionCount() == 1)
        FItem.List()->Control()->ClearSelection();
}

void ChatAccessibleMessageText::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0 || !FItem.isValid())
        return;
    const int count = characterCount();
    const int index = FItem.Index();
    // Both ends carry this message's index; offsets of -3 and 99 in a 10-character message select
    // 0 to 10.
    FItem.List()->Control()->SetSelection({index, std::clamp(startOffset, 0, count)}, {index, std::clamp(endOffset, 0, count)});
}

QString ChatAccessibleMessageText::attributes(int, int* startOffset, int* endOffset) const
{
    // Plain text: one run without attributes.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
