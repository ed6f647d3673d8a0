#pragma once

#include <QPoint>

class QMenu;
class TChatControl;

// The transcript's context menu: Copy (while something is selected), Copy Message (the message
// it was opened for, when there is one) and Select All. It opens without waiting for a choice and
// deletes itself once closed.
class ChatContextMenu
{
public:
    // Opens the menu at pos (client coordinates of control) for message (or -1 for none), and
    // returns it.
    static QMenu* popup(TChatControl& control, QPoint pos, int message);
    // Opens it as the keyboard asks for it: for the message under the pointer, or else the one
    // nearest the view's bottom, at its bubble.
    static QMenu* popupFromKeyboard(TChatControl& control);
};
