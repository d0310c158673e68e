// C's line on the adult control page, beside its title: who is playing, and
// the key that chooses among the names a parent typed (or types a new one).
#pragma once
#include <cstdint>

constexpr char CHILD_KEY = 'C';

// The line on the title's row, from x on.
void draw_child_line(int16_t x);
// C pressed: the kept names, a prompt at y for the name (Enter alone: the
// unnamed child), the choice kept and shown, or why it was not.
void ask_child(int16_t x, int16_t y);
