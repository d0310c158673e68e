/*
 * Resamples 16-bit audio in two stages. Put only gathers samples in input; Flush converts the
 * whole of it and appends the result to output, and Get copies from there, moving the read cursor
 * on. So nothing is available until a flush. There is no locking here, so calls on one stream must
 * not overlap.
 */
#include "platform/audio/audio_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The format arguments are ignored: samples are taken as int16_t throughout. The caller owns the
// result and releases it with SDL_FreeAudioStream.
SDL_AudioStream* SDL_NewAudioStream(int, Uint8 in_channels, int in_rate, int, Uint8 out_channels, int out_rate) {
    if (in_channels < 1 || out_channels < 1 || in_rate <= 0 || out_rate <= 0) return nullptr;
    return new SDL_AudioStream{in_channels, in_rate, out_channels, out_rate, {}, {}, 0};
}

int SDL_AudioStreamPut(SDL_AudioStream* s, const void* data, int bytes) {
    if (bytes < 0) return -1;
    const auto* samples = static_cast<const int16_t*>(data);
    s->input.insert(s->input.end(), samples, samples + static_cast<size_t>(bytes) / sizeof(int16_t));
    return 0;
}

// Linear interpolation between the input's frames: the voices are speech made
// at 22,050 Hz, and the browser's output runs at 44.1 or 48 kHz.
int SDL_AudioStreamFlush(SDL_AudioStream* s) {
    const size_t in_frames = s->input.size() / static_cast<size_t>(s->in_channels);
    if (in_frames == 0) return 0;
    const double step = static_cast<double>(s->in_rate) / s->out_rate;
    // Stops at the last input frame: 3 frames from 22050 to 44100 Hz give step 0.5 and floor(2 /
    // 0.5) + 1 = 5 frames, at 0, 0.5, 1, 1.5 and 2.
    const auto out_frames = static_cast<size_t>(std::floor(static_cast<double>(in_frames - 1) / step)) + 1;
    const size_t first = s->output.size();
    s->output.resize(first + out_frames * static_cast<size_t>(s->out_channels));
    for (size_t f = 0; f < out_frames; ++f) {
        const double at = static_cast<double>(f) * step;
        const auto i = std::min(static_cast<size_t>(at), in_frames - 1);
        const size_t j = std::min(i + 1, in_frames - 1);
        const double frac = at - static_cast<double>(i);
        for (int c = 0; c < s->out_channels; ++c) {
            // Mono feeds every output channel; stereo into mono keeps only the first channel.
            const int from = std::min(c, s->in_channels - 1);
            const double a = s->input[i * s->in_channels + from], b = s->input[j * s->in_channels + from];
            s->output[first + f * s->out_channels + c] = static_cast<int16_t>(std::lround(a + (b - a) * frac));
        }
    }
    // Without this a second flush would convert the same samples again.
    s->input.clear();
    return 0;
}

int SDL_AudioStreamAvailable(SDL_AudioStream* s) {
    return static_cast<int>((s->output.size() - s->read) * sizeof(int16_t));
}

int SDL_AudioStreamGet(SDL_AudioStream* s, void* data, int bytes) {
    const size_t want = static_cast<size_t>(std::max(bytes, 0)) / sizeof(int16_t);
    // Near the end this gives fewer samples than asked, then 0; the rest of data stays untouched.
    const size_t n = std::min(want, s->output.size() - s->read);
    std::memcpy(data, s->output.data() + s->read, n * sizeof(int16_t));
    s->read += n;
    return static_cast<int>(n * sizeof(int16_t));
}

void SDL_AudioStreamClear(SDL_AudioStream* s) {
    s->input.clear();
    s->read = s->output.size();
}

void SDL_FreeAudioStream(SDL_AudioStream* s) { delete s; }
