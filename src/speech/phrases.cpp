// Spoken digits, praise after a right answer, encouragement after a wrong one.
#include "speech/phrases.h"

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "screen/program_state.h"
#include "screen/random_draw.h"
#include "speech/voice.h"

// "waytogo", "super" and "alright" stand twice so that they come up more often.
const voice_entry praise_voices[10] = {
    {"alright.voc", "waytogo.voc"},
    {"great.voc", nullptr},
    {"waytogo.voc", nullptr},
    {"thatit.voc", nullptr},
    {"super.voc", nullptr},
    {"excell.voc", nullptr},
    {"super.voc", nullptr},
    {"correct.voc", nullptr},
    {"perfect.voc", nullptr},
    {"alright.voc", nullptr},
};

const char* const retry_voices[4] = {
    "tryagain.voc",
    "almost.voc",
    "oops.voc",
    "nexttime.voc",
};

namespace {

// 1..n, and n + 1 only for a draw of 32767 (which then says nothing).
int16_t draw_entry(int32_t n)
{
    return static_cast<int16_t>(random_upto(n) + 1);
}

} // namespace

void say_number(char c)
{
    if (c < '0' || c > '9')
        return;  // separators of a phone number stay silent
    char name[] = "0.voc";
    name[0] = c;
    play_voice(name);
}

void say_praise()
{
    // The draw comes first and always, so the voice switch does not change
    // which random numbers the games see afterwards.
    const int16_t p = draw_entry(10);
    if (!state.voice_on || p < 1 || p > 10)
        return;
    const voice_entry& entry = praise_voices[p - 1];
    play_voice(entry.first);
    if (entry.second)
        play_voice(entry.second);
}

void say_retry(char key)
{
    const int16_t r = draw_entry(4);
    if (key == keys::esc || !state.voice_on || r < 1 || r > 4)
        return;
    play_voice(retry_voices[r - 1]);
}
