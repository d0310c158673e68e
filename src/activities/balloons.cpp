// The counting game's big balloons.
#include "activities/balloons.h"

#include "platform/console/console.h"
#include "platform/surface/gfx.h"
#include "state/program_state.h"

char balloon_count = '9';

const balloon_place balloon_places[9] = {
    {100, 60, 12}, {200, 60, 11},  {300, 60, 12}, {400, 60, 4},   {500, 60, 12},
    {150, 127, 9}, {250, 127, 12}, {350, 127, 4}, {450, 127, 10},
};

void draw_counting_balloons() {
    // The two-colour CGA screen has flatter pixels: keep the balloons round.
    const int16_t rx = 33;
    const int16_t ry = state.graph_driver == GFX_CGA ? 22 : 35;
    for (int16_t k = 1; k <= 9; ++k) {
        // Digit characters are compared: for '3' the loop stops at k = 4, since '3' < '4'. A ':'
        // passes every test, and the loop's own bound keeps it to the nine places.
        if (static_cast<signed char>(balloon_count) < '0' + k) break;
        const balloon_place& place = balloon_places[k - 1];
        int16_t colour = static_cast<int16_t>(random_upto(12) + 2);
        if (colour == 8) colour = place.instead_of_grey;
        gfx_set_fill(1, colour);
        gfx_set_color(colour);
        const int16_t x = static_cast<int16_t>(state.x_shift + place.x);
        // The string goes first, so the filled balloon covers its end at the centre. All strings
        // meet at half of max_x, a point x_shift does not move.
        gfx_line(x, place.y, static_cast<int16_t>(state.max_x / 2), static_cast<int16_t>(state.max_y - 25));
        gfx_fill_ellipse(x, place.y, rx, ry);
    }
}
