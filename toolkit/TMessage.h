#pragma once

#include "platform/Types.h"

// A window message as the control's message handler receives it.
struct TMessage
{
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// What a control's window is created with.
struct TCreateParams
{
    std::uint32_t Style = 0;
    std::uint32_t ExStyle = 0;
};
