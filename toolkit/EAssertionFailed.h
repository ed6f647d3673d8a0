#pragma once

#include "toolkit/Exception.h"
#include "toolkit/Export.h"

// A condition that the program's own code relies on did not hold.
class CHAT_EXPORT EAssertionFailed : public Exception
{
public:
    using Exception::Exception;
};
