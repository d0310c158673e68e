// Rays from every edge of the viewport to the screen centre, in four sweeps.
#include "platform/surface/gfx.h"
#include "screen/draw_helpers.h"
#include "state/program_state.h"

void draw_ray_backdrop(int16_t colour) {
    const int16_t max_x = state.max_x, max_y = state.max_y;
    const int16_t cx = state.center_x, cy = state.center_y;
    gfx_set_color(colour);
    for (int t = 0; t < max_x; t += 3) gfx_line(int16_t(t), 0, cx, cy);
    for (int t = 0; t < max_y; t += 2) gfx_line(max_x, int16_t(t), cx, cy);
    for (int t = max_x; t > 1; t -= 3) gfx_line(int16_t(t), max_y, cx, cy);
    for (int t = max_y; t > 1; t -= 2) gfx_line(1, int16_t(t), cx, cy);
}
