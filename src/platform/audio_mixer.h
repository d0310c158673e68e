// What the audio output plays, mixed in one place: the voice being played,
// already converted to the output's rate and channels, and the speaker's tone.
// The output's callback renders it; the caller holds the device lock around
// every call that touches the voice.
#pragma once
#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

struct audio_mixer {
    int rate = 48000;
    int channels = 2;
    SDL_AudioStream* voice = nullptr;
    std::atomic<int> tone_hz{0};   // set from the program's thread, read by the output's
    int sounding_hz = 0;           // the frequency still fading out after the tone stops
    double phase = 0;
    float gain = 0;
    std::vector<int16_t> scratch;
};

inline constexpr float tone_amplitude = 0.15f;   // of full scale; a square wave sounds loud
inline constexpr double tone_ramp_ms = 3;        // fade in and out, against clicks

// The voice's samples in the output's format, ready to be handed to the mixer;
// nullptr when SDL cannot convert them. The stream ends in silence: the
// voice has been rendered once no more than *padding_frames are left.
SDL_AudioStream* mixer_make_voice(const audio_mixer& mixer, const int16_t* samples, size_t frames, int channels,
                                  int rate, size_t* padding_frames);
// Puts a voice in (or none) and returns the one it replaces, for the caller to free.
SDL_AudioStream* mixer_set_voice(audio_mixer& mixer, SDL_AudioStream* voice);
// Output frames of the voice not yet rendered.
size_t mixer_pending_frames(const audio_mixer& mixer);
// Fills out with frames of the voice (silence when it has ended) plus the tone.
void mixer_render(audio_mixer& mixer, int16_t* out, size_t frames);
