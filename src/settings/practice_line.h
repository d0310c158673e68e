// H's line on the adult control page: whether the question games practise
// what the child finds hard, and its switch.
#pragma once
#include <cstdint>

// The row it stands on, free between the phone number's lines and R's.
constexpr int16_t PRACTICE_LINE_Y = 305;  // under the help: the rows above are taken
constexpr char PRACTICE_KEY = 'H';

// The line at x, with the letter in light cyan and the setting after it.
void draw_practice_line(int16_t x);
// H pressed: practice switched, the line drawn again and the change
// confirmed at y (and said so when it could not be kept).
void toggle_practice_line(int16_t x, int16_t confirm_y);
