#pragma once

#include "toolkit/Exception.h"
#include "toolkit/Export.h"

// A string list was asked for an item it does not have.
class CHAT_EXPORT EStringListError : public Exception
{
public:
    using Exception::Exception;
};
