#include "chat_view/ChatAccessibleNotice.h"

#include "chat_view/ChatAccessible.h"

QWindow* ChatAccessibleNotice::window() const
{
    return FList->window();
}

QAccessibleInterface* ChatAccessibleNotice::parent() const
{
    return FList;
}

QRect ChatAccessibleNotice::rect() const
{
    return FList->rect();
}
