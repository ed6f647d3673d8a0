#pragma once

#include "toolkit/Exception.h"

// A text is longer than the control that was to take it holds.
class ETextTooLong : public Exception
{
public:
    using Exception::Exception;
};
