// Placeholder bodies until voice playback lands.
#include "speech/voice.h"
void detect_sound_board() {}
void play_voice(const char*) {}
int sound_shutdown() { return 0; }
