// The wait of a sound that a key may cut short, the same for every output.
#pragma once
#include "platform/audio/audio.h"

// Lets ms pass on the program's clock, asking stop() every few milliseconds
// (none when stop is null); true when it said yes.
bool wait_unless_stopped(double ms, bool (*stop)());

// A long voice no one hears: made whole first, its time passes in one wait
// as a short voice's does; true when stop() cut it short.
bool wait_for_unheard_stream(int channels, int rate, const audio_voice_source& next, bool (*stop)());
