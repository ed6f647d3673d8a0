#pragma once

#include "platform/Types.h"

// Window messages and their codes.
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEWHEEL = 0x020A;

// Answers to WM_GETDLGCODE: which keys the focused control wants for itself.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// Virtual keys.
constexpr WPARAM VK_TAB = 9;
constexpr WPARAM VK_RETURN = 13;
constexpr WPARAM VK_ESCAPE = 27;
constexpr WPARAM VK_PRIOR = 33;
constexpr WPARAM VK_NEXT = 34;
constexpr WPARAM VK_END = 35;
constexpr WPARAM VK_HOME = 36;
constexpr WPARAM VK_LEFT = 37;
constexpr WPARAM VK_UP = 38;
constexpr WPARAM VK_RIGHT = 39;
constexpr WPARAM VK_DOWN = 40;

// Scroll bars and scroll commands (low word of WM_VSCROLL's wParam).
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr std::uint16_t SB_LINEUP = 0;
constexpr std::uint16_t SB_LINEDOWN = 1;
constexpr std::uint16_t SB_PAGEUP = 2;
constexpr std::uint16_t SB_PAGEDOWN = 3;
constexpr std::uint16_t SB_THUMBPOSITION = 4;
constexpr std::uint16_t SB_THUMBTRACK = 5;
constexpr std::uint16_t SB_TOP = 6;
constexpr std::uint16_t SB_BOTTOM = 7;
constexpr std::uint16_t SB_ENDSCROLL = 8;

// Window styles.
constexpr std::uint32_t WS_VSCROLL = 0x00200000;
constexpr std::uint32_t WS_HSCROLL = 0x00100000;

// One notch of the mouse wheel.
constexpr int WHEEL_DELTA = 120;
