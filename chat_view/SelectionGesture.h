#pragma once

#include "chat_view/ChatSelection.h"

#include <QPoint>
#include <Qt>

class TChatControl;

namespace chat_view {

// What the mouse does to a transcript's selection. A press puts the anchor at the character
// boundary under the pointer (with Shift it keeps the anchor and moves the other end there);
// moving with the button held takes the other end along, a pointer above or below the view
// scrolling the transcript by as far as it is beyond the view, on each move; the second press of
// a double click selects the word under the pointer and the third the whole message, after
// which a drag extends by words or by messages. A press and release without the other end
// leaving the press's boundary selects nothing.
class SelectionGesture
{
public:
    explicit SelectionGesture(TChatControl& control) : FControl(control) {}

    void press(QPoint pos, Qt::KeyboardModifiers shift, int clicks);
    void move(QPoint pos);
    // Returns whether the press made a selection.
    bool release(QPoint pos);
    // The transcript moved under a held button (the wheel): the end follows the pointer.
    void scrolled();
    bool held() const { return FHeld; }

private:
    enum class Unit { Character, Word, Message };
    // The unit (word or message) around position.
    std::pair<TextPosition, TextPosition> unitAround(TextPosition position) const;
    void extendTo(QPoint pos);

    TChatControl& FControl;
    bool FHeld = false;
    Unit FUnit = Unit::Character;
    QPoint FLastPos;
    // The unit the press selected (for words and messages), to extend from.
    TextPosition FUnitStart, FUnitEnd;
};

} // namespace chat_view
