/*
 * Converts a Qt key code to a platform virtual key code. It checks explicit cases first, then the
 * digit, letter and function-key ranges, and returns 0 for any other key.
 */
#include "toolkit/VirtualKeys.h"

#include "platform/Messages.h"

#include <Qt>

WPARAM VirtualKeyFromQt(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Tab:
    // Backtab is a shifted Tab in Qt, and it maps to the same key as Tab.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Menu: return 0x5D; // the application key
    default: break;
    }
    // Qt's codes for the digits and the capital letters equal their ASCII values, which are also
    // their virtual key codes.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<WPARAM>(qtKey); // digits and letters are their own codes
    // Qt numbers F1 to F24 consecutively, so for example F3 gives 0x70 + 2 = 0x72.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<WPARAM>(0x70 + (qtKey - Qt::Key_F1));
    return 0;
}
