// Spoken digits, praise after a right answer, encouragement after a wrong one.
#include "speech/phrases.h"

#include <string>

#include "platform/console/console.h"
#include "platform/input/keys.h"
#include "random/random_draw.h"
#include "speech/sentences.h"
#include "speech/voice.h"
#include "speech/voice_words.h"
#include "state/program_state.h"

const char* const retry_voices[4] = {
    voices::tryagain,
    voices::almost,
    voices::oops,
    voices::nexttime,
};

namespace {

// 1..n, and n + 1 only for a draw of 32767 (which then says nothing).
int16_t draw_entry(int32_t n) { return static_cast<int16_t>(random_upto(n) + 1); }

}  // namespace

void say_number(char c) {
    if (c < '0' || c > '9') return;  // separators of a phone number stay silent
    static constexpr const char* digit_voices[10] = {
        voices::number_0, voices::number_1, voices::number_2, voices::number_3, voices::number_4,
        voices::number_5, voices::number_6, voices::number_7, voices::number_8, voices::number_9,
    };
    play_voice(digit_voices[c - '0']);
}

void say_praise() {
    // The draw comes first and always, so the voice switch does not change
    // which random numbers the games see afterwards.
    const int16_t p = draw_entry(10);
    if (!state.voice_on || p < 1 || p > 10) return;
    // The language's own praises, drawn as English's always were.
    for (const sentence_part& part : sentence_for("praise." + std::to_string(p))) play_voice(part.name.c_str());
}

void say_retry(char key) {
    const int16_t r = draw_entry(4);
    if (key == keys::esc || !state.voice_on || r < 1 || r > 4) return;
    play_voice(retry_voices[r - 1]);
}
