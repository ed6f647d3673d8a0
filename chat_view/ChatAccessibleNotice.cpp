/*
 * Gives the notice its list's rectangle as its own on-screen place.
 */
#include "chat_view/ChatAccessibleNotice.h"

#include "chat_view/ChatAccessible.h"

QRect ChatAccessibleNotice::rect() const
{
    return List()->rect();
}
