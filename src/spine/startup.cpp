// The program's spine: start-up, the main menu's loop and shut-down.
#include "spine/startup.h"

#include "activities/activities.h"
#include "platform/console/console.h"
#include "platform/surface/gfx.h"
#include "settings/adult_control.h"
#include "screen/display.h"
#include "screen/exit_dialog.h"
#include "spine/menu.h"
#include "screen/program_state.h"
#include "speech/voice.h"
#include "speech/voice_words.h"

program_state state;

namespace {

constexpr char ESC = 27;

// Ctrl-Break and Ctrl-C never stop the program.
int keep_going() { return 1; }

char upper(int key) {
    char c = static_cast<char>(key);
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Codes 128 and above are negative as signed characters and never match.
bool is_menu_digit(char key) {
    signed char k = static_cast<signed char>(key);
    return k >= '1' && k <= '9';
}

void (*const activities[9])() = {
    keyboard_banger, number_song,      phone_numbers, find_the_number, easy_counting,
    addition_game,   subtraction_game, easy_draw,     adult_control,
};

}  // namespace

int voxamelo_main() {
    if (gfx_register_builtins() < 0) return 1;
    on_ctrl_break(keep_going);
    open_display();
    set_screen_metrics();
    reset_timer_tick();
    seed_random();
    state.menu_key = 'x';
    state.kaleidoscope_on = 1;
    state.voice_on = 1;
    state.x_shift = 0;
    if (state.graph_driver == GFX_HERC) state.x_shift = 40;
    flush_keys();
    draw_menu_screen();
    detect_sound_board();
    if (state.voice_on == 1) play_voice(voices::welcome);

    while (state.menu_key != ESC) {
        state.menu_key = upper(read_menu_key());
        if (is_menu_digit(state.menu_key)) {
            int index = state.menu_key - '1';
            state.menu_choice = static_cast<float>(index);
            highlight_menu_item();
            activities[index]();
        }
        if (is_menu_digit(state.menu_key)) {
            draw_menu_screen();
        } else if (state.menu_key != ESC) {
            flush_keys();
            flush_keys();
        }
        if (state.menu_key == ESC) confirm_exit();
        flush_keys();
    }

    state.menu_choice = 9;
    highlight_menu_item();
    play_voice(voices::seeya);
    delay_ms(500);
    gfx_close();
    flush_keys();
    return sound_shutdown();
}
