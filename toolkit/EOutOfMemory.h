#pragma once

#include "toolkit/Exception.h"

// Memory ran out. The message loop reports std::bad_alloc as this exception's message.
class EOutOfMemory : public Exception
{
public:
    EOutOfMemory() : Exception(QStringLiteral("Out of memory")) {}
};
