#pragma once

#include <cstdint>

// A window message as the control's message handler receives it. The fields have the sizes of
// the platform's UINT, WPARAM, LPARAM and LRESULT (platform/Types.h), written out so that a
// program including the control's header does not get the platform's names.
struct TMessage
{
    std::uint32_t Msg = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

// What a control's window is created with.
struct TCreateParams
{
    std::uint32_t Style = 0;
    std::uint32_t ExStyle = 0;
};
