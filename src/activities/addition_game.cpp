// The addition game, and the question cycle it shares with the subtraction
// game: a sum of two one-digit numbers in large digits with counter balloons,
// answered with one key.
#include "activities/addition_game.h"

#include <string>

#include "activities/activities.h"
#include "activities/answers.h"
#include "activities/balloons.h"
#include "activities/question_draws.h"
#include "language/language.h"
#include "platform/console/console.h"
#include "platform/input/keys.h"
#include "platform/surface/gfx.h"
#include "progress/progress.h"
#include "screen/draw_helpers.h"
#include "speech/phrases.h"
#include "speech/sentences.h"
#include "speech/voice.h"
#include "speech/voice_words.h"
#include "state/program_state.h"

namespace {

// Where the two games differ, apart from how the numbers are drawn.
struct sum_layout {
    const char* title;
    const char* operator_text;
    const char* sentence;  // what is said around the numbers (speech/sentences.h)
    int16_t first_cap;     // first_level is held here
    int16_t first_balloons_x, first_strings_x;
    int16_t second_balloons_x, second_strings_x;
    bool two_rows;  // up to ten balloons a number
};

constexpr sum_layout addition_layout{N_("  ADDITION GAME                                       PRESS  Esc  TO EXIT"),
                                     "+",
                                     "sum.addition",
                                     4,
                                     50,
                                     110,
                                     300,
                                     375,
                                     false};
constexpr sum_layout subtraction_layout{N_("  SUBTRACTION GAME                                    PRESS  Esc  TO EXIT"),
                                        "-",
                                        "sum.subtraction",
                                        9,
                                        40,
                                        140,
                                        340,
                                        440,
                                        true};

int16_t first_level = 1;
int16_t second_level = 1;
// Both operands are kept as characters, ready for print_at and say_number; subtract '0' for
// arithmetic. Ten is held as ':', the character after '9'.
char first_operand = '1';
char second_operand = '0';
int16_t exact_result = 0;

bool on_cga() { return state.graph_driver == GFX_CGA; }

question_game game_of(sum_kind kind) {
    return kind == sum_kind::addition ? question_game::addition : question_game::subtraction;
}

// With practice on or a level set the whole sum is chosen with its first
// number; the second waits here until its turn.
bool chosen_whole = false;
char chosen_second = '0';

char draw_first(sum_kind kind) {
    char value;
    chosen_whole = !drawn_as_ever(game_of(kind));
    if (chosen_whole) {
        const int16_t next_second_level = second_level < 6 ? static_cast<int16_t>(second_level + 1) : second_level;
        const practice_item sum =
            question_for({game_of(kind), first_level, next_second_level, state.right_count, state.last_pick});
        value = static_cast<char>('0' + sum.first);
        chosen_second = static_cast<char>('0' + sum.second);
    } else {
        value = first_operand_as_ever(kind, first_level, state.right_count, state.last_pick);
    }
    state.last_pick = value;
    return value;
}

// No repeat test here: only the first number avoids the last pick.
char draw_second(sum_kind kind) {
    if (kind == sum_kind::addition && second_level < 6) ++second_level;
    if (chosen_whole) return chosen_second;
    return second_operand_as_ever(kind, second_level, state.right_count, first_operand);
}

int16_t sum_line_y() { return static_cast<int16_t>(state.center_y - 50); }

void write_on_sum_line(int16_t dx, const char* text) {
    print_at(static_cast<int16_t>(state.center_x + dx), sum_line_y(), "%s", text);
}

void write_on_sum_line(int16_t dx, char c) {
    print_at(static_cast<int16_t>(state.center_x + dx), sum_line_y(), "%c", c);
}

// One question; false when the child left with Esc.
bool ask_one(sum_kind kind, const sum_layout& layout) {
    draw_activity_frame(layout.title, on_cga() ? NO_BACKGROUND : int16_t{1}, 4, 5, 13, 14, nullptr);
    flush_keys();
    gfx_set_color(14);
    gfx_set_text_justify(1, 1);
    gfx_set_text_style(0, 0, 3);
    if (!on_cga()) print_at(state.center_x, 40, "%s", tr("WHAT DOES"));
    // The sum is said in the language's order around the screen's steps; the
    // question's opening only while the child is still learning it.
    const sentence& said = sentence_for(layout.sentence);
    size_t at = 0;
    std::string step = say_until_step(said, &at, state.right_count < 7);
    gfx_set_text_style(0, 0, 2);
    gfx_set_color(11);
    print_at(static_cast<int16_t>(state.max_x - 95), static_cast<int16_t>(state.max_y - 45), tr("%i RIGHT"),
             state.right_count);

    for (; !step.empty(); step = say_until_step(said, &at)) {
        if (step == "first") {
            if (first_level < layout.first_cap) ++first_level;
            first_operand = draw_first(kind);
            gfx_set_color(12);
            gfx_set_text_style(0, 0, 10);
            write_on_sum_line(-200, first_operand);
            if (!on_cga())
                draw_counter_balloons(static_cast<int16_t>(first_operand - '0'), layout.first_balloons_x,
                                      layout.first_strings_x, layout.two_rows);
            if (voice_is_on()) say_number(first_operand);
        } else if (step == "sign") {
            gfx_set_color(12);
            write_on_sum_line(-100, layout.operator_text);
        } else if (step == "second") {
            second_operand = draw_second(kind);
            gfx_set_text_style(0, 0, 10);
            gfx_set_color(12);
            write_on_sum_line(0, second_operand);
            if (!on_cga())
                draw_counter_balloons(static_cast<int16_t>(second_operand - '0'), layout.second_balloons_x,
                                      layout.second_strings_x, layout.two_rows);
            if (voice_is_on()) say_number(second_operand);
        } else if (step == "equals") {
            // Only keys pressed after the whole sum has been said answer it.
            flush_keys();
            progress_question_put();
            gfx_set_color(12);
            write_on_sum_line(100, "=");
        }
    }

    state.activity_key = read_answer();
    {
        const int first = first_operand - '0', second = second_operand - '0';
        const int result = kind == sum_kind::addition ? first + second : first - second;
        progress_record_answer(kind == sum_kind::addition ? question_game::addition : question_game::subtraction, first,
                               second, result, state.activity_key, state.activity_key == '0' + result);
    }
    write_on_sum_line(200, state.activity_key);
    if (voice_is_on()) say_number(state.activity_key);
    exact_result = kind == sum_kind::addition ? static_cast<int16_t>((first_operand - '0') + (second_operand - '0'))
                                              : static_cast<int16_t>((first_operand - '0') - (second_operand - '0'));
    delay_ms(400);

    if (state.activity_key == '0' + exact_result) {
        return reward_right_answer();
    }
    if (state.activity_key == keys::esc) return false;

    say_retry(state.activity_key);
    delay_ms(800);
    gfx_set_color(0);
    write_on_sum_line(200, state.activity_key);
    gfx_set_color(10);
    // Two digits for a rare 10 or 11.
    print_at(static_cast<int16_t>(state.center_x + 200), sum_line_y(), "%d", exact_result);
    say_answer([] {
        if (voice_is_on()) say_number(static_cast<char>('0' + exact_result));
    });

    return wait_to_continue();
}

}  // namespace

// Runs questions until ask_one returns false. Levels and score start afresh, but last_pick is kept
// from any earlier game.
void play_sum_game(sum_kind kind) {
    const sum_layout& layout = kind == sum_kind::addition ? addition_layout : subtraction_layout;
    state.activity_key = '6';
    first_level = 1;
    second_level = 1;
    state.right_count = 0;
    while (ask_one(kind, layout)) {
    }
    // Keys still waiting must not reach whatever reads the keyboard next.
    flush_keys();
}

void addition_game() { play_sum_game(sum_kind::addition); }
