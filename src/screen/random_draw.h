// The one way the program draws a number.
#pragma once
#include <cstdint>

#include "platform/console/console.h"

// random15() x n / 32767 in 32-bit signed arithmetic, truncated: 0 to n, and
// n only when the draw is 32767.
inline int32_t random_upto(int32_t n) { return static_cast<int32_t>(random15()) * n / 32767; }
