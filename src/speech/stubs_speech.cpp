// Placeholder bodies until voice playback, phrases and rewards land.
#include "speech/phrases.h"
#include "speech/rewards.h"
const voice_entry praise_voices[10] = {};
const char* const retry_voices[4] = {};
void say_number(char) {}
void say_praise() {}
void say_retry(char) {}
void reward_way_to_go() {}
void kaleidoscope() {}
void pattern_step(int16_t, uint16_t&, uint16_t&) {}
