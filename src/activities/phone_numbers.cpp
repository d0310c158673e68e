// Menu entry 3: the child's own telephone number, shown and spoken one
// character at a time, and the emergency number 911, in turn until Esc.
#include <cstring>

#include "activities/activities.h"
#include "activities/phone_numbers_file.h"
#include "platform/console/console.h"
#include "platform/surface/gfx.h"
#include "shell/draw_helpers.h"
#include "shell/program_state.h"
#include "shell/random_draw.h"
#include "speech/phrases.h"
#include "speech/voice.h"

namespace {

constexpr char ESC = 27;
constexpr int shown_characters = 8;

const char* const phone_title =
    "  YOUR PHONE NUMBER IS:                               PRESS  Esc  TO EXIT";
const char* const phone_footer = "To change the phone number, refer to menu item 9 - ADULT CONTROL";
const char* const emergency_title =
    "  YOUR EMERGENCY NUMBER IS:                          PRESS  Esc  TO EXIT";

// What the last successful read found: a visit that cannot open the file
// shows the number an earlier visit read.
char phone_words[2][PHONE_WORD_SIZE] = {};

char upper(int key) {
    char c = static_cast<char>(key);
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

void say_if_voice(const char* name) {
    if (voice_is_on()) play_voice(name);
}

bool shows_heading() { return state.graph_driver != GFX_CGA && state.graph_driver != GFX_EGA64; }

void phone_screen(int16_t& phone_repeats) {
    // No clear: the screen is already blank, and on the first screen the
    // missing-file message stays visible beneath.
    draw_activity_frame(phone_title, 0, 14, 8, 15, 14, phone_footer, false);
    draw_ray_backdrop(1);
    const int16_t digit_colour = static_cast<int16_t>(10 + random_upto(6));
    gfx_set_color(digit_colour);

    ++phone_repeats;
    gfx_set_text_style(0, 0, 3);
    if (phone_repeats <= 3) {
        if (shows_heading()) gfx_text_xy(state.center_x, 100, "YOUR PHONE NUMBER IS:");
        say_if_voice("phoneno.voc");
    } else if (shows_heading()) {
        gfx_text_xy(state.center_x, 100, "SAY IT ALONG WITH ME.");
    }
    delay_ms(400);

    gfx_set_text_style(0, 0, 7);
    const char* number = phone_words[0];
    const int length = static_cast<int>(strnlen(number, PHONE_WORD_SIZE));
    for (int i = 0; i < length && i < shown_characters && state.activity_key != ESC; ++i) {
        gfx_set_color(digit_colour);
        const int16_t x = static_cast<int16_t>(state.x_shift + 75 + 70 * i);
        print_at(x, state.center_y, "%c", number[i]);
        if (voice_is_on()) {
            say_number(number[i]);  // silent for a separator
            delay_ms(400);
        }
        if (key_ready()) state.activity_key = upper(key_wait());
    }

    delay_ms(500);
    gfx_set_text_style(0, 0, 1);
    gfx_text_xy(state.center_x, static_cast<int16_t>(state.max_y - 58), "PRESS ANY KEY TO CONTINUE");
    if (state.activity_key != ESC) state.activity_key = upper(key_wait());
    flush_keys();
    tone_off();

    gfx_set_viewport(0, 0, state.max_x, state.max_y, 1);
    if (state.activity_key != ESC && state.kaleidoscope_on == 1)
        text_kaleidoscope(number, text_pattern::telephone);
    gfx_clear_viewport();
}

void emergency_screen() {
    draw_activity_frame(emergency_title, 0, 14, 8, 15, 14, nullptr);
    gfx_set_text_justify(1, 1);
    draw_ray_backdrop(4);
    gfx_set_viewport(0, 0, state.max_x, state.max_y, 1);
    gfx_set_color(static_cast<int16_t>(14 + random_upto(2)));

    gfx_set_text_style(0, 0, 3);
    gfx_text_xy(state.center_x, static_cast<int16_t>(state.center_y - 100), "IN CASE OF AN EMERGENCY");
    gfx_text_xy(state.center_x, static_cast<int16_t>(state.center_y - 50), "DIAL:");
    say_if_voice("EMERGENC.voc");

    gfx_set_text_style(0, 0, 10);
    gfx_text_xy(state.center_x, static_cast<int16_t>(state.center_y + 35), "911");
    delay_ms(400);
    say_if_voice("9.voc");
    delay_ms(400);
    say_if_voice("1.voc");
    delay_ms(400);
    say_if_voice("1.voc");
    delay_ms(500);

    gfx_set_text_style(0, 0, 1);
    if (state.graph_driver != GFX_CGA)
        gfx_text_xy(state.center_x, static_cast<int16_t>(state.max_y - 50),
                    "PLEASE EXPLAIN TO YOUR CHILD, WHEN TO USE THE 911 NUMBER.");
    gfx_text_xy(state.center_x, static_cast<int16_t>(state.max_y - 17), "PRESS ANY KEY TO REPEAT");
    state.activity_key = upper(key_wait());
    gfx_clear_viewport();
}

}  // namespace

void phone_numbers() {
    gfx_clear_viewport();
    state.activity_key = 'x';
    // Drawn in whatever colour and text style the menu left in force.
    if (!read_phone_words(phone_file_path(), phone_words))
        gfx_text_xy(state.center_x, state.center_y, "CAN NOT OPEN PHONE.NO FILE  ");
    int16_t phone_repeats = 0;

    while (state.activity_key != ESC) {
        phone_screen(phone_repeats);
        if (state.activity_key == ESC) break;
        emergency_screen();
    }

    flush_keys();
    tone_off();
}
