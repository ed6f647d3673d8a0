#pragma once

#include "toolkit/Export.h"

#include <QString>

// Reads the whole of Text as a 32-bit integer, or throws EConvertError with the message
// "''<text>'' is not a valid integer value".
//
// Leading spaces (U+0020 only) are skipped; then come an optional '+' or '-' and either decimal
// digits, or hexadecimal digits of either case after one of the prefixes "$", "x", "X", "0x" and
// "0X". Nothing may follow the digits. Decimal values must lie in -2147483648 ... 2147483647.
// Hexadecimal values up to FFFFFFFF are taken as 32 bits, so "$FFFFFFFF" is -1; larger values
// are errors, while leading zeros are not. A sign before a hexadecimal prefix negates the value.
// Only the ASCII digits count as digits.
CHAT_EXPORT int StrToInt(const QString& text);

// The error box's text for an exception's message: the message itself, with a full stop added
// when its last UTF-16 unit has a code above that of '.' (46). Messages that already end in
// punctuation such as '.', '!', ')' or a space, and the empty message, are shown unchanged.
CHAT_EXPORT QString ErrorBoxText(const QString& message);

// A count as people write it in English, its digits grouped by threes: "10,000,000".
CHAT_EXPORT QString FormatCount(qint64 value);
