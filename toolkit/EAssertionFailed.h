#pragma once

#include "toolkit/Exception.h"

// A condition that the program's own code relies on did not hold.
class EAssertionFailed : public Exception
{
public:
    using Exception::Exception;
};
