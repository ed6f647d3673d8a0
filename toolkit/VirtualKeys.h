#pragma once

#include "platform/Types.h"

// The virtual key for a Qt key, or 0 for keys that have none.
WPARAM VirtualKeyFromQt(int qtKey);
