// H's line on the adult control page: whether the question games practise
// what the child finds hard, and its switch.
#pragma once
#include <cstdint>

// The row it stands on, the one free row between the help's lines, which it
// shares with the levels (level_line.h) on its right.
constexpr int16_t PRACTICE_LINE_Y = 220;
constexpr char PRACTICE_KEY = 'H';
// The columns of the row the practice line takes; the levels follow.
constexpr int PRACTICE_LINE_COLUMNS = 31;

// The line at x, with the letter in light cyan and the setting after it.
void draw_practice_line(int16_t x);
// H pressed: practice switched, the line drawn again and the change
// confirmed at y (and said so when it could not be kept).
void toggle_practice_line(int16_t x, int16_t confirm_y);
