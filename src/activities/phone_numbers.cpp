// Menu entry 3: the child's own telephone number, shown and spoken one
// character at a time, and the emergency number (the family's own, or 911),
// in turn until Esc.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "activities/activities.h"
#include "language/language.h"
#include "number_files/number_file.h"
#include "platform/console/console.h"
#include "platform/input/keys.h"
#include "platform/surface/gfx.h"
#include "random/random_draw.h"
#include "screen/adult_notes.h"
#include "screen/draw_helpers.h"
#include "speech/phrases.h"
#include "speech/sentences.h"
#include "speech/voice.h"
#include "speech/voice_words.h"
#include "state/program_state.h"

namespace {

constexpr int roomy_characters = 8;  // drawn at full size; up to 15 (a slot) fit smaller

const char* const phone_title = N_("  YOUR PHONE NUMBER IS:                               PRESS  Esc  TO EXIT");
const char* const phone_footer = N_("To change the phone number, refer to menu item 9 - ADULT CONTROL");
const char* const emergency_title = N_("  YOUR EMERGENCY NUMBER IS:                          PRESS  Esc  TO EXIT");

// What the last successful read found: a visit that cannot open the file
// shows the number an earlier visit read.
char phone_words[2][PHONE_WORD_SIZE] = {};

// The emergency number of this visit: the first word of "emergency.no", or
// 911 when there is none.
char emergency_number[PHONE_WORD_SIZE] = {};

bool shows_heading() { return state.graph_driver != GFX_CGA && state.graph_driver != GFX_EGA64; }

// On a two-colour screen the rays are the one foreground colour: texts over
// them are drawn in 0, as the song chart's numbers are.
int16_t over_rays(int16_t colour) { return on_two_colour_screen() ? 0 : colour; }

// A line of small print over the rays, centred at (x, y). On a two-colour
// screen thin rays break up small letters whatever their colour: the rays
// behind the line are cleared first.
void small_print(int16_t x, int16_t y, const char* text) {
    if (on_two_colour_screen()) {
        const int16_t half = static_cast<int16_t>(gfx_text_width(text) / 2 + 4);
        gfx_set_fill(1, 0);
        gfx_bar(static_cast<int16_t>(x - half), static_cast<int16_t>(y - 6), static_cast<int16_t>(x + half),
                static_cast<int16_t>(y + 5));
        gfx_set_color(15);
    }
    gfx_text_xy(x, y, text);
}

void read_emergency_number() {
    char words[2][PHONE_WORD_SIZE] = {};
    read_phone_words(number_file_path("emergency.no"), words);
    if (words[0][0] == '\0') std::strcpy(words[0], "911");
    std::memcpy(emergency_number, words[0], PHONE_WORD_SIZE);
}

void phone_screen(int16_t& phone_repeats) {
    // No clear: the screen is already blank.
    draw_activity_frame(phone_title, 0, 14, 8, 15, 14, phone_footer, false);
    draw_ray_backdrop(1);
    const int16_t digit_colour = over_rays(static_cast<int16_t>(10 + random_upto(6)));
    gfx_set_color(digit_colour);

    ++phone_repeats;
    gfx_set_text_style(0, 0, 3);
    const sentence& said = sentence_for("phone");
    size_t at = 0;
    if (phone_repeats <= 3) {
        if (shows_heading()) gfx_text_xy(state.center_x, 100, tr("YOUR PHONE NUMBER IS:"));
        say_until_step(said, &at);
    } else if (shows_heading()) {
        gfx_text_xy(state.center_x, 100, tr("SAY IT ALONG WITH ME."));
    }
    if (phone_repeats > 3) say_until_step(said, &at, false);  // the opening goes with its heading
    delay_ms(400);

    // Eight characters stand 70 pixels apart at size 7; a longer number is
    // spread over the same width, smaller, so that it stays inside the frame.
    const char* number = phone_words[0];
    const int length = static_cast<int>(strnlen(number, PHONE_WORD_SIZE));
    const int step = length > roomy_characters ? 70 * (roomy_characters - 1) / (length - 1) : 70;
    gfx_set_text_style(0, 0, static_cast<int16_t>(std::min(7, (step - 3) / 8)));
    for (int i = 0; i < length && state.activity_key != keys::esc; ++i) {
        gfx_set_color(digit_colour);
        const int16_t x = static_cast<int16_t>(state.x_shift + 75 + step * i);
        print_at(x, state.center_y, "%c", number[i]);
        if (voice_is_on()) {
            say_number(number[i]);  // silent for a separator
            delay_ms(400);
        }
        if (key_ready()) state.activity_key = key_upper(key_wait());
    }
    // What a language says after the number.
    if (state.activity_key != keys::esc) say_until_step(said, &at);

    delay_ms(500);
    gfx_set_text_style(0, 0, 1);
    small_print(state.center_x, static_cast<int16_t>(state.max_y - 58), tr("PRESS ANY KEY TO CONTINUE"));
    if (state.activity_key != keys::esc) state.activity_key = key_upper(key_wait());
    flush_keys();
    tone_off();

    gfx_set_viewport(0, 0, state.max_x, state.max_y, 1);
    if (state.activity_key != keys::esc && state.kaleidoscope_on) text_kaleidoscope(number, text_pattern::telephone);
    gfx_clear_viewport();
}

void emergency_screen() {
    draw_activity_frame(emergency_title, 0, 14, 8, 15, 14, nullptr);
    gfx_set_text_justify(1, 1);
    draw_ray_backdrop(4);
    gfx_set_viewport(0, 0, state.max_x, state.max_y, 1);
    gfx_set_color(over_rays(static_cast<int16_t>(14 + random_upto(2))));

    // On a 200-line screen the heading would stand on the title bar: it is
    // kept inside the frame, and "DIAL:" under it.
    gfx_set_text_style(0, 0, 3);
    const int16_t heading_y = std::max<int16_t>(static_cast<int16_t>(state.center_y - 100), 40);
    const int16_t dial_y =
        std::max<int16_t>(static_cast<int16_t>(state.center_y - 50), static_cast<int16_t>(heading_y + 26));
    gfx_text_xy(state.center_x, heading_y, tr("IN CASE OF AN EMERGENCY"));
    gfx_text_xy(state.center_x, dial_y, tr("DIAL:"));
    const sentence& said = sentence_for("emergency");
    size_t at = 0;
    say_until_step(said, &at);

    // As large as the frame allows a longer number.
    const int length = static_cast<int>(strnlen(emergency_number, PHONE_WORD_SIZE));
    const int fits = (state.max_x - 30) / (8 * std::max(length, 1));
    gfx_set_text_style(0, 0, static_cast<int16_t>(std::min(10, std::max(fits, 1))));
    gfx_text_xy(state.center_x, static_cast<int16_t>(state.center_y + 35), emergency_number);
    for (int i = 0; i < length; ++i) {
        delay_ms(400);
        if (voice_is_on()) say_number(emergency_number[i]);  // silent for a separator
    }
    say_until_step(said, &at);
    delay_ms(500);

    gfx_set_text_style(0, 0, 1);
    if (state.graph_driver != GFX_CGA) {
        char explain[80];
        std::snprintf(explain, sizeof explain, tr("PLEASE EXPLAIN TO YOUR CHILD, WHEN TO USE THE %s NUMBER."),
                      emergency_number);
        small_print(state.center_x, static_cast<int16_t>(state.max_y - 50), explain);
    }
    small_print(state.center_x, static_cast<int16_t>(state.max_y - 17), tr("PRESS ANY KEY TO REPEAT"));
    state.activity_key = key_upper(key_wait());
    gfx_clear_viewport();
}

}  // namespace

void phone_numbers() {
    gfx_clear_viewport();
    state.activity_key = 'x';
    // A missing number is the grown-up's to mend: said on the adult page.
    if (!read_phone_words(phone_file_path(), phone_words)) note_for_adult("CAN NOT OPEN PHONE.NO FILE: P SETS IT.");
    read_emergency_number();
    int16_t phone_repeats = 0;

    while (state.activity_key != keys::esc) {
        phone_screen(phone_repeats);
        if (state.activity_key == keys::esc) break;
        emergency_screen();
    }

    flush_keys();
    tone_off();
}
