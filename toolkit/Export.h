#pragma once

#include <QtGlobal>

// Marks what the shared library libchattranscript exports: the classes, functions and variables
// of the control's interface. Everything else in it is hidden (the library is compiled with
// -fvisibility=hidden), so that a program sees the interface alone and the library's own
// symbols can be bound within it. The build of the library defines CHAT_BUILDING_LIBRARY; a
// build with static libraries defines CHAT_STATIC_LIBRARY for everything that uses them, and the
// mark is then empty.
#if defined(CHAT_STATIC_LIBRARY)
#define CHAT_EXPORT
#elif defined(CHAT_BUILDING_LIBRARY)
#define CHAT_EXPORT Q_DECL_EXPORT
#else
#define CHAT_EXPORT Q_DECL_IMPORT
#endif
