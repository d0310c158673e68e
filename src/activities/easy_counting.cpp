// Easy counting: balloons are shown and the child presses how many there are.
// A wrong answer is answered by counting the balloons aloud.
#include "activities/activities.h"
#include "activities/answers.h"
#include "activities/balloons.h"
#include "activities/question_draws.h"
#include "language/language.h"
#include "platform/console/console.h"
#include "platform/input/keys.h"
#include "platform/input/touch_wait.h"
#include "platform/surface/gfx.h"
#include "progress/progress.h"
#include "screen/draw_helpers.h"
#include "speech/phrases.h"
#include "speech/sentences.h"
#include "speech/voice.h"
#include "speech/voice_words.h"
#include "state/program_state.h"

namespace {

// Raised by ask_one before each draw and held at 9. The opening resets it to 1, so the first
// question is drawn at level 2.
int16_t count_level = 1;

bool on_cga() { return state.graph_driver == GFX_CGA; }

void set_up_screen() {
    draw_activity_frame(N_("  EASY COUNTING GAME                                  PRESS  Esc  TO EXIT"), 0, 4, 3, 11,
                        14, nullptr);
    // The rays would drown the balloons on CGA and Hercules (EGA monochrome keeps them).
    if (!on_cga() && state.graph_driver != GFX_HERC) draw_ray_backdrop(1);
    flush_keys();
}

// Demonstrates a full count once, then waits for a key. False means that key was Esc, and no
// question is asked.
bool opening() {
    set_up_screen();
    state.activity_key = '0';
    // '9' fills all nine places, and count_balloons_aloud below reads the same value, so the
    // numbers match the balloons.
    balloon_count = '9';
    draw_counting_balloons();
    gfx_set_text_justify(1, 1);
    gfx_set_text_style(0, 0, 2);
    gfx_set_color(15);
    if (!on_cga())
        print_at(state.center_x, static_cast<int16_t>(state.max_y - 100), "%s", tr("COUNT THE BALLOONS WITH ME"));
    size_t at = 0;
    say_until_step(sentence_for("count"), &at);
    delay_ms(800);
    count_balloons_aloud();
    gfx_set_text_style(0, 0, 1);
    gfx_set_color(14);
    print_at(state.center_x, on_cga() ? int16_t{20} : static_cast<int16_t>(state.max_y - 40), "%s",
             tr("PRESS ANY KEY TO START THE COUNTING GAME"));
    {
        // The block ends the object's life right after this one wait, before any question is
        // asked.
        touch_wait_scope starting(touch_wait::any_key);
        state.activity_key = static_cast<char>(key_wait());
    }
    count_level = 1;
    state.right_count = 0;
    return state.activity_key != keys::esc;
}

// Either source ends as a digit character: a chosen 7 becomes '0' + 7 = '7', the form in which the
// balloons are counted out and the answer key is compared. The pick is kept in last_pick, which
// the next draw is given.
void draw_count() {
    if (drawn_as_ever(question_game::easy_counting))
        balloon_count = balloon_count_as_ever(count_level, state.right_count, state.last_pick);
    else
        balloon_count = static_cast<char>(
            '0' +
            question_for({question_game::easy_counting, count_level, 1, state.right_count, state.last_pick}).first);
    state.last_pick = balloon_count;
}

// One question; false when the child left with Esc.
bool ask_one() {
    set_up_screen();
    if (count_level < 9) ++count_level;
    draw_count();
    draw_counting_balloons();

    gfx_set_text_style(0, 0, 2);
    gfx_set_color(12);
    print_at(10, static_cast<int16_t>(state.max_y - 52), tr("%i RIGHT"), state.right_count);
    gfx_set_color(15);
    gfx_set_text_justify(1, 1);
    gfx_set_text_style(0, 0, 3);
    if (!on_cga()) print_at(state.center_x, static_cast<int16_t>(state.max_y - 100), "%s", tr("HOW MANY BALLOONS ? "));
    size_t at = 0;
    // The sentence's opening is said only until seven answers are right.
    say_until_step(sentence_for("howmany"), &at, state.right_count < 7);

    // Keys pressed while the question was being said are dropped, so only a later one answers it.
    flush_keys();
    progress_question_put();
    state.activity_key = read_answer();
    // This comes before the Esc test, so leaving with Esc is also passed on, as a key that does
    // not match. The count goes in as a number ('7' - '0' = 7), the key as a character.
    progress_record_answer(question_game::easy_counting, balloon_count - '0', 0, balloon_count - '0',
                           state.activity_key, state.activity_key == balloon_count);
    if (voice_is_on()) say_number(state.activity_key);
    delay_ms(400);

    if (state.activity_key == balloon_count) {
        return reward_right_answer();
    }
    if (state.activity_key == keys::esc) return false;

    say_retry(state.activity_key);
    delay_ms(800);
    // Nothing has redrawn the board since the question, so the count itself serves as the answer:
    // it numbers the same balloons at the point where the sentence wants the answer.
    say_answer(count_balloons_aloud);
    return wait_to_continue();
}

}  // namespace

// Esc at the opening skips the questions. The flush runs on both ways out, so leftover keys do not
// reach whatever reads next.
void easy_counting() {
    if (opening())
        while (ask_one()) {
        }
    flush_keys();
}
