#pragma once

// Helpers shared by the platform tests: those of the text tests, and printing of RECTs.

#include "platform/Types.h"
#include "tests/support/TextTestSupport.h"

#include <ostream>

inline void PrintTo(const RECT& r, std::ostream* os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace platform_test {
using namespace text_test;
} // namespace platform_test
