/*
 * These are the closing steps of a question: the answer key is read, then rewarded or put right,
 * and the boolean results tell the caller's question loop whether to go on.
 */
#include "activities/answers.h"

#include "language/language.h"
#include "platform/console/console.h"
#include "platform/input/keys.h"
#include "platform/surface/gfx.h"
#include "rewards/rewards.h"
#include "screen/draw_helpers.h"
#include "speech/phrases.h"
#include "speech/sentences.h"
#include "state/program_state.h"

char read_answer() {
    const int key = key_wait();
    // key_ready() guards the second wait, so a lone 0 with nothing behind it does not block.
    if (key == 0 && key_ready()) key_wait();
    return static_cast<char>(key);
}

namespace {}

bool reward_right_answer() {
    ++state.right_count;
    say_praise();
    if (state.kaleidoscope_on) kaleidoscope();  // leaves its stopping key in activity_key
    // With the kaleidoscope off, activity_key still holds the right answer, so play goes on.
    return state.activity_key != keys::esc;
}

bool wait_to_continue() {
    gfx_set_text_justify(1, 1);
    gfx_set_text_style(0, 0, 1);
    gfx_set_color(14);
    print_at(state.center_x, static_cast<int16_t>(state.max_y - 40), "%s", tr("PRESS ANY KEY TO CONTINUE"));
    state.activity_key = static_cast<char>(key_wait());
    return state.activity_key != keys::esc;
}

void say_answer(void (*show_it)()) {
    const sentence& said = sentence_for("answer");
    size_t at = 0;
    say_until_step(said, &at);
    delay_ms(400);
    show_it();
    // The position kept in at makes this call say only what follows the answer.
    say_until_step(said, &at);
}
