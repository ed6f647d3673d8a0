#pragma once

#include <cstdint>

// The window system's basic value types, sized as the program expects them.
using UINT = std::uint32_t;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// A rectangle in pixels. Right and bottom lie one past the last column and row.
struct RECT
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const RECT&, const RECT&) = default;
};

constexpr std::uint16_t LOWORD(WPARAM value) { return static_cast<std::uint16_t>(value & 0xFFFF); }
constexpr std::uint16_t HIWORD(WPARAM value) { return static_cast<std::uint16_t>((value >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(std::uint16_t low, std::uint16_t high)
{
    return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}
