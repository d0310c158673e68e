// Menu entry 1: the digits 1 to 9 shown and spoken in turn, each followed by
// a coloured animation, whatever keys the child bangs; "10" with applause
// after every 9. Only Esc (and the exit question) leaves.
#include "activities/activities.h"
#include "exit_question/exit_dialog.h"
#include "language/language.h"
#include "platform/console/console.h"
#include "platform/input/keys.h"
#include "platform/surface/gfx.h"
#include "random/random_draw.h"
#include "rewards/rewards.h"
#include "screen/draw_helpers.h"
#include "speech/voice.h"
#include "speech/voice_words.h"
#include "state/program_state.h"

namespace {

const char* const banger_title = N_("KEYBOARD BANGER for NUMBERS                           Press  Esc  to EXIT");

struct digit_turn {
    const char* box_text;
    const char* voice;
    bool always;  // spoken even with the voice switched off
};

const digit_turn digit_turns[9] = {
    {"1", voices::number_1, false}, {"2", voices::number_2, false},    {"3", voices::number_3, false},
    {"4", voices::number_4, false}, {"5", voices::number_5_esp, true}, {"6", voices::number_6, false},
    {"7", voices::number_7, false}, {"8", voices::number_8, false},    {"9", voices::number_9_esp, true},
};

void read_waiting_key_upper() {
    if (key_ready()) state.activity_key = key_upper(key_wait());
}

void say_if_voice(const char* name) {
    if (voice_is_on()) play_voice(name);
}

int16_t at(float position) { return static_cast<int16_t>(position); }  // truncates toward zero

void draw_squares() {
    for (float t = 1.0f; t < state.max_y; t += 1.5f) {
        if (state.activity_key == keys::esc) return;
        gfx_rectangle(at(state.center_x + t), at(state.center_y + t), at(state.center_x - t), at(state.center_y - t));
        read_waiting_key_upper();
    }
}

// Four sweeps of rays to the centre; only the top and bottom sweeps look at the keys.
void draw_rays() {
    const int16_t cx = state.center_x, cy = state.center_y;
    for (float x = 0; x < state.max_x && state.activity_key != keys::esc; x += 3) {
        gfx_line(at(x), 0, cx, cy);
        read_waiting_key_upper();
    }
    for (float y = 0; y < state.max_y && state.activity_key != keys::esc; y += 2) gfx_line(state.max_x, at(y), cx, cy);
    for (float x = state.max_x; x > 1 && state.activity_key != keys::esc; x -= 3) {
        gfx_line(at(x), state.max_y, cx, cy);
        read_waiting_key_upper();
    }
    for (float y = state.max_y; y > 1 && state.activity_key != keys::esc; y -= 2) gfx_line(1, at(y), cx, cy);
}

int16_t digit_text_colour() { return on_cga_or_hercules() ? 0 : 4; }

void draw_digit_box(int16_t x, const char* text) {
    gfx_set_text_justify(0, 2);
    gfx_set_text_style(0, 0, 7);
    draw_label_box_large(x, static_cast<int16_t>(state.center_y - 30), text, 3, digit_text_colour(), 8, 15);
}

void ten_with_applause() {
    if (state.kaleidoscope_on) kaleidoscope();
    draw_digit_box(static_cast<int16_t>(state.x_shift + 253), "10");
    say_if_voice(voices::number_10);
    delay_ms(1000);
    say_if_voice(voices::clap);
    say_if_voice(voices::super);
    delay_ms(1000);
    say_if_voice(voices::letstry);
    delay_ms(500);
}

void opening(int16_t& turn_colour) {
    gfx_clear_viewport();
    state.activity_key = 'x';
    turn_colour = random_upto(9);
    gfx_set_color(15);
    gfx_set_background(1);
    gfx_set_text_justify(1, 1);
    gfx_set_text_style(1, 0, 7);
    gfx_text_xy(static_cast<int16_t>(state.max_x / 2), static_cast<int16_t>(state.center_y - 40), tr("TRY SAYING"));
    gfx_text_xy(static_cast<int16_t>(state.max_x / 2), static_cast<int16_t>(state.center_y + 40), tr("THESE NUMBERS"));
    say_if_voice(voices::trysay);
    delay_ms(1500);
}

}  // namespace

void keyboard_banger() {
    int16_t turn_colour = 0;
    char current_digit = '0';
    opening(turn_colour);

    while (state.activity_key != keys::esc) {
        gfx_clear_viewport();
        gfx_set_color(15);
        gfx_set_background(turn_colour);
        gfx_set_viewport(0, 0, state.max_x, state.max_y, 1);
        gfx_set_text_justify(1, 1);
        gfx_set_text_style(0, 0, 1);
        gfx_text_xy(static_cast<int16_t>(state.max_x / 2), 5, tr(banger_title));
        gfx_set_viewport(1, 9, state.max_x, state.max_y, 1);

        current_digit = current_digit >= '9' ? '1' : static_cast<char>(current_digit + 1);
        const digit_turn& turn = digit_turns[current_digit - '1'];

        // The pattern leaves the whole screen as viewport, so the rest of the
        // turn then draws from the corner rather than from (1, 9).
        if (state.kaleidoscope_on) {
            const char digit_text[2] = {current_digit, 0};
            text_kaleidoscope(digit_text, text_pattern::banger_digit);
        }

        gfx_set_text_justify(0, 2);
        gfx_set_text_style(0, 0, 7);
        if (state.activity_key != keys::esc) {
            draw_digit_box(static_cast<int16_t>(state.x_shift + 283), turn.box_text);
            if (turn.always || voice_is_on()) play_voice(turn.voice);
        }
        if (state.activity_key != keys::esc) delay_ms(1500);

        const int16_t effect_kind = static_cast<int16_t>(1 + random_upto(2));
        turn_colour = random_upto(9);
        gfx_set_color(turn_colour);
        if (effect_kind == 1)
            draw_squares();
        else if (effect_kind == 2)
            draw_rays();

        if (state.activity_key != keys::esc && current_digit == '9') ten_with_applause();

        // "Y" keeps Esc and ends the show; any other answer sets "N".
        if (state.activity_key == keys::esc) confirm_exit();

        // An Esc picked up here ends the show without the question.
        while (key_ready()) state.activity_key = static_cast<char>(key_wait());
    }

    tone_off();
    gfx_clear_viewport();
    flush_keys();
    gfx_set_text_justify(1, 1);
    gfx_set_text_style(0, 0, 1);
}
