// Find the number: a digit flies in, is shown fourteen times and spoken, and
// the child presses it. Right answers fly up into the rows along the top,
// misses fall into the row along the bottom.
#include "activities/find_the_number.h"

#include "activities/activities.h"
#include "activities/balloons.h"
#include "activities/question_draws.h"
#include "language/language.h"
#include "platform/console/console.h"
#include "platform/input/keys.h"
#include "platform/surface/gfx.h"
#include "progress/progress.h"
#include "rewards/rewards.h"
#include "screen/draw_helpers.h"
#include "speech/phrases.h"
#include "speech/voice.h"
#include "speech/voice_words.h"
#include "state/program_state.h"

namespace {

constexpr int16_t board_colour = 4;  // the game's background; the board is erased in it

int16_t find_level = 1;
char target_digit = '1';
int16_t digit_colour = 9;
int16_t miss_count = 0;

void write_digit(int16_t x, int16_t y) { print_at(x, y, "%c", target_digit); }

void paint_board(int16_t fill, int16_t text, int16_t shade, int16_t light, int16_t digits) {
    const char label[2] = {target_digit, 0};
    gfx_set_text_justify(0, 2);
    gfx_set_text_style(0, 0, 4);
    for (int16_t k = 0; k < 7; ++k)
        draw_label_box_large(static_cast<int16_t>(105 + 60 * k), 55, label, fill, text, shade, light);
    gfx_set_color(digits);
    gfx_set_text_style(1, 0, 6);
    for (int16_t k = 0; k < 7; ++k) gfx_text_xy(static_cast<int16_t>(120 + 60 * k), 220, label);
    gfx_set_text_justify(1, 1);
}

void fly_in() {
    for (int16_t s = 1; s <= 10; ++s) {
        const int16_t x = static_cast<int16_t>(state.x_shift + (s + 22) * s);
        gfx_set_text_style(0, 0, s);
        gfx_set_color(digit_colour);
        write_digit(x, state.center_y);
        gfx_set_color(0);
        delay_ms(20);
        delay_ms(15);
        if (s != 10) write_digit(x, state.center_y);  // in colour 0: gone again
    }
}

// The digit shrinks as it flies up (direction -1) or falls (+1). A key pressed
// meanwhile is taken; Esc stops the flight at once.
void fly(int direction) {
    int16_t size = 7;
    for (int16_t f = 1; f <= 5 && state.activity_key != keys::esc; ++f) {
        gfx_set_text_style(0, 0, size);
        --size;
        const int16_t y = static_cast<int16_t>(state.center_y + direction * (f + 15) * f);
        gfx_set_color(digit_colour);
        write_digit(state.center_x, y);
        gfx_set_color(0);
        delay_ms(15);
        delay_ms(10);
        write_digit(state.center_x, y);
        if (key_ready()) state.activity_key = key_upper(key_wait());
    }
}

void erase_fly_in_digit() {
    gfx_set_color(0);
    write_digit(static_cast<int16_t>(state.x_shift + 320), state.center_y);
}

void answered_right() {
    const bool herc = state.graph_driver == GFX_HERC;
    ++state.right_count;
    if (state.right_count == 15 && voice_is_on()) play_voice(voices::clap);
    say_praise();
    erase_fly_in_digit();
    fly(-1);
    gfx_set_color(digit_colour);
    if (state.right_count >= 20)
        write_digit(static_cast<int16_t>((state.right_count - 19) * 30), herc ? 50 : 40);
    else
        write_digit(static_cast<int16_t>(state.right_count * 30), herc ? 20 : 15);
}

void answered_wrong() {
    const bool herc = state.graph_driver == GFX_HERC;
    ++miss_count;
    say_retry(state.activity_key);
    erase_fly_in_digit();
    fly(+1);
    // The row of misses does not wrap: past the right edge the viewport clips.
    gfx_set_color(digit_colour);
    write_digit(static_cast<int16_t>(miss_count * 30), static_cast<int16_t>(state.max_y - (herc ? 60 : 50)));
}

void ask_one() {
    if (find_level < 9) ++find_level;
    if (drawn_as_ever(question_game::find_the_number))
        target_digit = find_digit_as_ever(find_level, state.last_pick);
    else
        target_digit = static_cast<char>(
            '0' +
            question_for({question_game::find_the_number, find_level, 1, state.right_count, state.last_pick}).first);
    state.last_pick = target_digit;
    digit_colour = static_cast<int16_t>(random_upto(7) + 9);
    gfx_set_color(digit_colour);
    flush_keys();

    fly_in();
    tone_off();
    if (voice_is_on() && state.right_count < 7) play_voice(voices::find);
    // Keys pressed during the fly-in or the prompt do not answer.
    if (key_ready()) flush_keys();
    progress_question_put();
    draw_find_board();
    if (voice_is_on()) say_number(target_digit);

    char key = key_upper(key_wait());
    const char pressed = key;
    const signed char as_signed = static_cast<signed char>(key);
    if (as_signed < '1' || as_signed > '9') {
        if (key != keys::esc) key = '*';
        flush_keys();  // also the second code of an extended key
    }
    state.activity_key = key;
    progress_record_answer(question_game::find_the_number, target_digit - '0', 0, target_digit - '0', pressed,
                           key == target_digit);

    erase_find_board();
    gfx_set_text_justify(1, 1);
    gfx_set_text_style(0, 0, 10);
    if (state.activity_key == target_digit)
        answered_right();
    else
        answered_wrong();
    tone_off();

    if (state.right_count > 30) {
        reward_way_to_go();
        state.right_count = 0;
        miss_count = 0;
        gfx_clear_viewport();
    }
}

}  // namespace

// On a two-colour screen every colour but 0 is the one foreground: the tiles'
// digits would vanish into the tiles, and erasing in the board's red would paint
// the old board over instead of wiping it.
void draw_find_board() { paint_board(3, on_two_colour_screen() ? 0 : 1, 8, 15, digit_colour); }

void erase_find_board() {
    const int16_t erase = on_two_colour_screen() ? 0 : board_colour;
    paint_board(erase, erase, erase, erase, erase);
    gfx_set_color(digit_colour);
}

void find_the_number() {
    draw_activity_frame(N_("  FIND THE NUMBER GAME                                PRESS  Esc  TO EXIT"), 0, 12, 9, 14,
                        15, nullptr);
    gfx_set_text_justify(1, 1);
    gfx_set_text_style(0, 0, 1);
    state.activity_key = '1';
    find_level = 1;
    state.right_count = 0;
    miss_count = 0;
    gfx_set_background(board_colour);

    while (state.activity_key != keys::esc) ask_one();

    flush_keys();
    gfx_clear_viewport();
}
