// The kaleidoscope reward: figures of one random kind drawn at four mirror
// points while a point walks one of the random patterns, until the figures
// are done or a key is pressed.
#include "rewards/rewards.h"

#include "platform/console/console.h"
#include "platform/surface/gfx.h"
#include "random/random_draw.h"
#include "state/program_state.h"

namespace {

// Draws one figure of the kind at (x, y) and gives the counts that kind fixes.
void draw_figure(int16_t kind, int16_t colour, int16_t x, int16_t y, int16_t& step_count, int16_t& figure_count) {
    switch (kind) {
    case 1:
    case 9:
        gfx_put_pixel(x, y, colour);
        step_count = 400;
        figure_count = 200;
        break;
    case 2:
        gfx_line(x, y, state.center_x, state.center_y);
        step_count = 400;
        break;
    case 3:
        gfx_line(x, y, 0, 0);
        step_count = 400;
        break;
    case 4:
        gfx_rectangle(state.center_x, state.center_y, x, y);
        step_count = 300;
        break;
    case 5:
        gfx_circle(x, y, 15);
        step_count = 200;
        break;
    case 6:
        gfx_set_text_style(0, 0, 2);
        gfx_text_xy(x, y, "/");
        step_count = 450;
        break;
    case 7:
        gfx_set_text_style(0, 0, 2);
        gfx_text_xy(x, y, "\x03");  // the heart of the PC character set
        step_count = 450;
        break;
    case 8:
        gfx_set_fill(1, colour);
        gfx_fill_ellipse(x, y, 20, 10);
        step_count = 80;
        break;
    default:
        // Kind 10, the rare draw: only the background shows.
        step_count = 100;
        break;
    }
}

}  // namespace

void kaleidoscope() {
    gfx_set_viewport(0, 0, state.max_x, state.max_y, 1);
    gfx_clear_viewport();
    flush_keys();

    const int16_t kind = static_cast<int16_t>(random_upto(9) + 1);
    gfx_set_background(kind);
    const int16_t walk_pattern = static_cast<int16_t>(random_upto(5));
    int16_t figure_count = static_cast<int16_t>(random_upto(50) + 30);
    if (on_cga_or_hercules())
        figure_count = static_cast<int16_t>(random_upto(20) + 15);  // slower screens, fewer figures

    bool stopped = false;
    for (int16_t figure = 0; figure < figure_count && !stopped; ++figure) {
        int16_t colour = static_cast<int16_t>(random_upto(15) + 1);
        if (on_cga_or_hercules() && colour > 12) colour = 0;
        // Passed on unreduced: 16 is the surface's to show.
        gfx_set_color(colour);
        uint16_t walk_u = static_cast<uint16_t>(random_upto(35535) + 100);
        uint16_t walk_v = static_cast<uint16_t>(random_upto(35535) + 100);

        int16_t step_count = 100;
        for (int16_t step = 0; step < step_count; ++step) {
            const int16_t dx = static_cast<int16_t>(walk_u >> 7);
            const int16_t dy = static_cast<int16_t>(walk_v >> 7);
            if (key_ready()) {
                // Kept for the caller: an Esc here ends its activity too.
                state.activity_key = static_cast<char>(key_wait());
                flush_keys();
                stopped = true;
            }
            const int16_t cx = state.center_x, cy = state.center_y;
            draw_figure(kind, colour, static_cast<int16_t>(cx + dx), static_cast<int16_t>(cy + dy), step_count,
                        figure_count);
            draw_figure(kind, colour, static_cast<int16_t>(cx + dx), static_cast<int16_t>(cy - dy), step_count,
                        figure_count);
            draw_figure(kind, colour, static_cast<int16_t>(cx - dx), static_cast<int16_t>(cy + dy), step_count,
                        figure_count);
            draw_figure(kind, colour, static_cast<int16_t>(cx - dx), static_cast<int16_t>(cy - dy), step_count,
                        figure_count);
            pattern_step(walk_pattern, walk_u, walk_v);
            if (stopped) break;  // this step is drawn; no further step and no further figure
        }
    }
}
