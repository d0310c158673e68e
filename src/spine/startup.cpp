// The program's spine: start-up, the main menu's loop and shut-down.
#include "spine/startup.h"

#include "exit_question/exit_dialog.h"
#include "platform/console/console.h"
#include "platform/input/keys.h"
#include "platform/surface/gfx.h"
#include "screen/display.h"
#include "speech/voice.h"
#include "speech/voice_words.h"
#include "spine/activity_table.h"
#include "spine/menu.h"
#include "spine/menu_touch_holds.h"
#include "state/program_state.h"

namespace {

// Ctrl-Break and Ctrl-C never stop the program.
int keep_going() { return 1; }

}  // namespace

// Returns 1 before any display work if the built-in registration fails; otherwise the exit status
// is whatever sound_shutdown returns.
int voxamelo_main(std::span<const activity> activities) {
    set_menu_activities(activities);
    if (gfx_register_builtins() < 0) return 1;
    on_ctrl_break(keep_going);
    open_display();
    set_screen_metrics();
    reset_timer_tick();
    seed_random();
    state.menu_key = 'x';
    state.kaleidoscope_on = true;
    state.voice_on = true;
    state.x_shift = 0;
    if (state.graph_driver == GFX_HERC) state.x_shift = 40;
    flush_keys();
    hold_menu_exits_by_touch();
    touch_set_wait(touch_wait::menu);
    draw_menu_screen();
    detect_sound_board();
    if (state.voice_on) play_voice(voices::welcome);

    for (;;) {
        state.menu_key = key_upper(read_menu_key());
        const activity* chosen = activity_for_key(state.menu_key);
        if (chosen) {
            // The subtraction gives a list index only because the table entry found lies in the
            // same span handed to set_menu_activities; the third activity gives 2.
            state.menu_choice = static_cast<int>(chosen - activities.data());
            highlight_menu_item();
            {
                // The inner braces destroy this scope object before the menu is redrawn, so it
                // covers the activity's run alone.
                touch_wait_scope playing(chosen->touch);
                chosen->run();
            }
            draw_menu_screen();
        } else if (state.menu_key != keys::esc) {
            flush_keys();
            flush_keys();
        }
        // The question is put only when the key is Esc; any answer but leave goes round the loop
        // again.
        const bool leaving = state.menu_key == keys::esc && confirm_exit() == exit_answer::leave;
        flush_keys();
        if (leaving) break;
    }

    // One past the last activity: with nine activities this is index 9. highlight_menu_item plays
    // no thank-you for an Esc entry, so the goodbye follows directly.
    state.menu_choice = static_cast<int>(activities.size());  // the Esc entry
    highlight_menu_item();
    play_voice(voices::seeya);
    delay_ms(500);
    gfx_close();
    flush_keys();
    return sound_shutdown();
}
