// The display mode chosen once for the whole run, and the metrics every
// screen is laid out by.
#include "screen/display.h"

#include <new>

#include "platform/console/console.h"
#include "platform/run/runtime.h"
#include "platform/surface/gfx.h"
#include "state/program_state.h"

namespace {

[[noreturn]] void no_graphics(const char* why) {
    console_printf(" NO GRAPHIC DETECTED - Graphics System Error: %s\n", why);
    platform_quit(1);
}

}  // namespace

void open_display() {
    gfx_detect(&state.graph_driver, &state.graph_mode);
    if (state.graph_driver == GFX_VGA) {  // run VGA as EGA, 640 x 350
        state.graph_mode = 1;
        state.graph_driver = GFX_EGA;
    }
    if (state.graph_driver == GFX_MCGA) {  // run MCGA as CGA, 640 x 200
        state.graph_mode = 4;
        state.graph_driver = GFX_CGA;
    }
    int16_t status = gfx_open(state.graph_driver, state.graph_mode, "");
    if (status != 0) no_graphics(gfx_error_text(status));
    if (const char* why = platform_open_window()) {
        gfx_close();
        no_graphics(why);
    }
}

void set_screen_metrics() {
    state.max_x = gfx_max_x();
    state.max_y = gfx_max_y();
    state.center_x = static_cast<int16_t>(state.max_x / 2);
    state.center_y = static_cast<int16_t>(state.max_y / 2);
    state.save_under_size =
        gfx_image_size(static_cast<int16_t>(state.center_x - 150), static_cast<int16_t>(state.center_y - 20),
                       static_cast<int16_t>(state.center_x + 150), static_cast<int16_t>(state.center_y + 20));
    // Kept for the whole run; without it the exit dialog cannot put back what it covers.
    state.save_under = new (std::nothrow) unsigned char[state.save_under_size];
}
