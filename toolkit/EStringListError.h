#pragma once

#include "toolkit/Exception.h"

// A string list was asked for an item it does not have.
class EStringListError : public Exception
{
public:
    using Exception::Exception;
};
