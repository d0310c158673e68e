/*
 * Multiplies before dividing: a draw of 16384 with n 9 gives 147456 / 32767, so 4.
 */
#include "random/random_draw.h"

#include "platform/console/console.h"

int32_t random_upto(int32_t n) { return static_cast<int32_t>(random15()) * n / 32767; }
