/*
 * Gives every leaf the list's window, and the list as its parent.
 */
#include "chat_view/ChatAccessibleLeaf.h"

#include "chat_view/ChatAccessible.h"

QWindow* ChatAccessibleLeaf::window() const
{
    return FList->window();
}

QAccessibleInterface* ChatAccessibleLeaf::parent() const
{
    return FList;
}
