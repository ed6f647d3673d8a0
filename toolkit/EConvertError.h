#pragma once

#include "toolkit/Exception.h"

// A text could not be converted to the requested type.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};
