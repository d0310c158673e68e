// The system's audio output: voice samples and the speaker tone share it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

bool audio_open();  // false when no output can be opened (or --no-sound)
bool audio_available();
void audio_close();
// An open of the sound device was given up on and may still be under way:
// SDL's audio must then be left alone as the program ends.
bool audio_left_hanging();

// Plays signed 16-bit samples (interleaved when channels is 2) at rate Hz and
// returns once they have been heard to the end. Window events are pumped
// meanwhile; keys are only queued. Headless, the virtual clock advances by the
// sound's length instead.
void audio_play(const int16_t* samples, size_t frames, int channels, int rate);
// As audio_play, but asks stop() every few milliseconds while the sound plays
// and cuts it off as soon as stop() says yes; true then, false when the sound
// was heard to its end.
bool audio_play_until(const int16_t* samples, size_t frames, int channels, int rate, bool (*stop)());

// A voice too long to be made at once, played the same way: next appends
// about frames more frames to out and returns false once the voice has no
// more. It is heard as soon as its first second is ready, and the rest is
// made while it plays. stop, when given, cuts it off as audio_play_until's
// does; true then.
using audio_voice_source = std::function<bool(std::vector<int16_t>& out, size_t frames)>;
bool audio_play_stream(int channels, int rate, const audio_voice_source& next, bool (*stop)() = nullptr);

// The rate the output plays at, the highest worth handing to it; 0 for the
// headless output, which takes any.
int audio_output_rate();

// The speaker's square wave, mixed into the same output; 0 stops it, and 1 to
// 18 Hz (beyond the speaker's timer) leave it as it was.
void audio_set_tone(int hz);
// A run of tone changes ahead of time, each at its time of the program's
// clock (a beat under a song: the voice plays meanwhile); the changes keep
// their spacing from the first. audio_clear_tones drops those still to come
// and silences the tone.
void audio_queue_tones(const std::vector<std::pair<double, int>>& at_ms_and_hz);
void audio_clear_tones();
