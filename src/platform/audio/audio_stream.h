// The part of SDL's audio stream the mixer uses, for the browser build, where
// SDL is not linked: a voice converted once, whole, to the output's rate and
// channels, then read out in order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

using Uint8 = uint8_t;
inline constexpr int AUDIO_S16SYS = 0x8010;

struct SDL_AudioStream {
    int in_channels, in_rate, out_channels, out_rate;
    std::vector<int16_t> input;   // what was put, interleaved
    std::vector<int16_t> output;  // converted, interleaved
    size_t read = 0;              // samples of output already taken
};

SDL_AudioStream* SDL_NewAudioStream(int in_format, Uint8 in_channels, int in_rate, int out_format, Uint8 out_channels,
                                    int out_rate);
int SDL_AudioStreamPut(SDL_AudioStream* s, const void* data, int bytes);
int SDL_AudioStreamFlush(SDL_AudioStream* s);
int SDL_AudioStreamAvailable(SDL_AudioStream* s);
int SDL_AudioStreamGet(SDL_AudioStream* s, void* data, int bytes);
void SDL_AudioStreamClear(SDL_AudioStream* s);
void SDL_FreeAudioStream(SDL_AudioStream* s);
