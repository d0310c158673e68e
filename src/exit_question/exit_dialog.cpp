// "WOULD YOU LIKE TO EXIT ? Y/N" over whatever is on screen, then the screen
// put back as it was.
#include "exit_question/exit_dialog.h"

#include "language/language.h"

#include <vector>

#include "platform/console/console.h"
#include "platform/input/keys.h"
#include "platform/input/touch_wait.h"
#include "platform/surface/gfx.h"
#include "state/program_state.h"

namespace {

constexpr const char* question = N_("WOULD YOU LIKE TO EXIT ? Y/N");
constexpr const char* reset_hint = N_("Press Ctrl & R to RESET KEYBOARD");
constexpr int ctrl_y = 25;

}  // namespace

exit_answer confirm_exit() {
    const int16_t cx = state.center_x, cy = state.center_y;
    const int16_t left = int16_t(cx - 150), top = int16_t(cy - 20);
    const int16_t right = int16_t(cx + 150), bottom = int16_t(cy + 20);

    flush_keys();
    text_settings saved;
    gfx_get_text_settings(&saved);
    gfx_set_text_justify(1, 1);
    gfx_set_text_style(0, 0, 1);

    // The buffer reserved at start-up; should it be missing or short, one of
    // our own for this call, so the screen is always put back.
    std::vector<unsigned char> spare;
    unsigned char* under = state.save_under;
    uint16_t needed = gfx_image_size(left, top, right, bottom);
    if (!under || state.save_under_size < needed) {
        spare.resize(needed);
        under = spare.data();
    }
    gfx_get_image(left, top, right, bottom, under);

    gfx_set_fill(1, 8);
    gfx_bar(int16_t(cx - 130), int16_t(cy - 10), int16_t(cx + 146), int16_t(cy + 15));
    const int16_t box = on_two_colour_screen() ? 0 : 4;
    gfx_set_fill(1, box);
    gfx_bar(int16_t(cx - 140), int16_t(cy - 15), int16_t(cx + 140), int16_t(cy + 10));
    gfx_set_color(15);
    gfx_rectangle(int16_t(cx - 137), int16_t(cy - 13), int16_t(cx + 137), int16_t(cy + 8));
    const int16_t text_x = int16_t(state.max_x / 2), text_y = int16_t(state.max_y / 2);
    gfx_text_xy(text_x, text_y, tr(question));

    // An extended key answers by its first code, 0: a refusal.
    int key = 0;
    {
        touch_wait_scope asking(touch_wait::exit_question);
        key = key_wait();
    }
    const exit_answer answer = key_upper(key) == 'Y' ? exit_answer::leave
                               : key == ctrl_y       ? exit_answer::keyboard_reset
                                                     : exit_answer::stay;
    if (answer != exit_answer::leave) state.activity_key = 'N';
    if (answer == exit_answer::keyboard_reset) {
        gfx_set_color(box);
        gfx_text_xy(text_x, text_y, tr(question));
        gfx_set_color(15);
        gfx_text_xy(text_x, text_y, tr(reset_hint));
        key_wait();
        state.activity_key = keys::esc;
    }

    gfx_set_text_justify(saved.horiz, saved.vert);
    gfx_set_text_style(saved.font, saved.direction, saved.size);
    gfx_put_image(left, top, under, 0);
    return answer;
}
