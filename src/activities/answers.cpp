#include "activities/answers.h"

#include "platform/console.h"
#include "shell/program_state.h"
#include "speech/phrases.h"
#include "speech/rewards.h"

char read_answer() {
    const int key = key_wait();
    if (key == 0 && key_ready()) key_wait();
    return static_cast<char>(key);
}

bool reward_right_answer() {
    ++state.right_count;
    say_praise();
    if (state.kaleidoscope_on == 1) kaleidoscope();  // leaves its stopping key in activity_key
    constexpr char esc = 27;
    return state.activity_key != esc;
}
