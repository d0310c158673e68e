#include "platform/input/digit_row.h"

namespace {

bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

int single_key_reading(int position, bool plain, int typed) {
    // With Shift or AltGr the unshifted character is unknown, and a layout
    // whose shifted row holds the digits gives them here already.
    if (position < 0 || position > 9 || !plain || is_digit(typed)) return typed;
    return '0' + position;
}
