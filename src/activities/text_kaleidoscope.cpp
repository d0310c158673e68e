// A text drawn at four mirrored points while a point walks the kaleidoscope's
// pattern: the banger's digit, or the telephone number piled up in one cell.
#include "activities/activities.h"
#include "platform/console/console.h"
#include "platform/surface/gfx.h"
#include "random/random_draw.h"
#include "rewards/rewards.h"
#include "screen/draw_helpers.h"
#include "state/program_state.h"

void text_kaleidoscope(const char* text, text_pattern variant) {
    const bool phone = variant == text_pattern::telephone;
    const int16_t walk_pattern = random_upto(5);
    int16_t sweeps = phone ? static_cast<int16_t>(20 + random_upto(30)) : static_cast<int16_t>(50 + random_upto(50));
    if (on_cga_or_hercules()) sweeps = static_cast<int16_t>(15 + random_upto(20));
    if (phone) gfx_clear_viewport();

    bool stopped = false;
    for (int16_t sweep = 0; sweep < sweeps && !stopped; ++sweep) {
        int16_t colour = static_cast<int16_t>(1 + random_upto(15));
        // The upper colours vanish on a two-colour screen: black gaps in the pattern.
        if (on_cga_or_hercules() && colour > 11) colour = 0;
        uint16_t walk_u = static_cast<uint16_t>(100 + random_upto(35535));
        uint16_t walk_v = static_cast<uint16_t>(100 + random_upto(35535));
        for (int16_t step = 0; step < 300 && !stopped; ++step) {
            const int16_t a = static_cast<int16_t>(walk_u >> 7);
            const int16_t b = static_cast<int16_t>(walk_v >> 7);
            // The step that notices the key is still drawn; nothing after it.
            if (key_ready()) {
                state.activity_key = static_cast<char>(key_wait());
                stopped = true;
            }
            gfx_set_text_style(0, 0, phone ? 0 : 2);
            gfx_set_color(colour);
            const int16_t right = static_cast<int16_t>(state.center_x + a);
            const int16_t left = static_cast<int16_t>(state.center_x - a);
            const int16_t below = static_cast<int16_t>(state.center_y + b);
            const int16_t above = static_cast<int16_t>(state.center_y - b);
            if (phone) {
                print_at(right, below, "%s", text);
                print_at(right, above, "%s", text);
                print_at(left, below, "%s", text);
                print_at(left, above, "%s", text);
            } else {
                print_at(right, below, "%c", text[0]);
                print_at(right, above, "%c", text[0]);
                print_at(left, below, "%c", text[0]);
                print_at(left, above, "%c", text[0]);
            }
            pattern_step(walk_pattern, walk_u, walk_v);
        }
    }

    if (phone) {
        gfx_set_viewport(0, 0, static_cast<int16_t>(state.max_x - 1), state.max_y, 1);
        gfx_clear_viewport();
    } else {
        gfx_set_viewport(0, 0, state.max_x, state.max_y, 1);
    }
}
