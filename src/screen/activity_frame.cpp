// The frame most activity screens open with: a rule under the title, an
// optional footer rule and line, a wide bevel, and the inner viewport.
#include "language/language.h"
#include "platform/surface/gfx.h"
#include "screen/draw_helpers.h"
#include "state/program_state.h"

void draw_activity_frame(const char* title, int16_t background, int16_t rule, int16_t shade, int16_t light,
                         int16_t title_colour, const char* footer, bool clear_first) {
    const int16_t max_x = state.max_x, max_y = state.max_y;
    if (clear_first) gfx_clear_viewport();
    if (background != NO_BACKGROUND) gfx_set_background(background);
    gfx_set_viewport(0, 0, max_x, max_y, 1);
    gfx_set_text_justify(0, 2);
    gfx_set_text_style(0, 0, 1);

    gfx_set_color(rule);
    gfx_rectangle(10, 24, int16_t(max_x - 10), 25);
    if (footer) gfx_rectangle(10, int16_t(max_y - 24), int16_t(max_x - 10), int16_t(max_y - 25));
    draw_bevel_wide(10, 5, int16_t(max_x - 10), int16_t(max_y - 5), shade, light);

    gfx_set_color(title_colour);
    gfx_text_xy(int16_t(state.x_shift + 20), 14, tr(title));
    if (footer) {
        gfx_set_text_justify(1, 1);
        gfx_text_xy(state.center_x, int16_t(max_y - 15), tr(footer));
    }
    gfx_set_viewport(15, 26, int16_t(max_x - 15), int16_t(max_y - (footer ? 26 : 10)), 1);
}
