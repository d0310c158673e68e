// Placeholder bodies until the audio output lands.
#include "platform/audio.h"
bool audio_open() { return false; }
bool audio_available() { return false; }
void audio_close() {}
void audio_play(const int16_t*, size_t, int, int) {}
void audio_set_tone(int) {}
