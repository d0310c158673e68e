// The one way the program draws a number.
#pragma once
#include <cstdint>

// random15() x n / 32767 in 32-bit signed arithmetic, truncated: 0 to n, and
// n only when the draw is 32767.
int32_t random_upto(int32_t n);
