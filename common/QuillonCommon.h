#pragma once

#include "toolkit/Export.h"

#include <QString>

// A text of capital letters whose length is drawn first, as RandomRange(MinLen, MaxLen), and
// whose characters are then drawn first to last, each as RandomRange(65, 90): the letters A to
// Y, never Z. A drawn length of 0 or less gives the empty text. Everything comes from the one
// generator, so a given RandSeed gives a given sequence of texts.
CHAT_EXPORT QString RandomString(int MinLen, int MaxLen);

// Whether this unit's start-up seeding ran. The unit calls Randomize() once, before main, from
// a static object defined next to RandomString, so it runs whenever RandomString is linked in.
CHAT_EXPORT bool QuillonCommonSeededAtStartup();
