#pragma once

#include "toolkit/Export.h"

// Throws EAssertionFailed with the message "Assertion failed (<file>, line <n>)".
[[noreturn]] CHAT_EXPORT void RaiseAssertionFailed(const char* file, int line);

// Checks a condition the code relies on, in every build. When it does not hold, an
// EAssertionFailed naming the source file and line travels to the message loop like any other
// exception. The build maps source paths relative to the repository root, so the file reads
// like "app/ChatWindow.cpp".
#define Assert(condition) ((condition) ? void(0) : ::RaiseAssertionFailed(__FILE__, __LINE__))
