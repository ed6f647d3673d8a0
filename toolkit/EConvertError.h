#pragma once

#include "toolkit/Exception.h"
#include "toolkit/Export.h"

// A text could not be converted to the requested type.
class CHAT_EXPORT EConvertError : public Exception
{
public:
    using Exception::Exception;
};
