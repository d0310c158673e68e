// The small counter balloons under the numbers of a sum or a difference.
#include "activities/balloons.h"

#include "platform/console/console.h"
#include "platform/surface/gfx.h"
#include "state/program_state.h"

void draw_counter_balloons(int16_t n, int16_t start_x, int16_t string_x, bool two_rows) {
    int16_t x = start_x;
    int16_t y = static_cast<int16_t>(state.center_y + 30);
    const int16_t string_y = static_cast<int16_t>(state.max_y - 25);
    // An n of 0, from an operand '0', draws nothing.
    for (int16_t i = 0; i < n; ++i) {
        int16_t colour = static_cast<int16_t>(random_upto(12) + 2);
        if (colour == 8) colour = 12;
        gfx_set_fill(1, colour);
        gfx_set_color(colour);
        gfx_line(x, y, string_x, string_y);
        gfx_fill_ellipse(x, y, 20, 20);
        x = static_cast<int16_t>(x + 50);
        // Five steps of 50 make 250: from start_x 40 the fifth balloon stands at 240, then x goes
        // from 290 back to 65 and y moves down 45. The second row steps over 265 and 315, never
        // 290, so the wrap happens only once.
        if (two_rows && x == start_x + 250) {
            x = static_cast<int16_t>(start_x + 25);
            y = static_cast<int16_t>(y + 45);
        }
    }
}
