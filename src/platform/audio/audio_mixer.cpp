// Mixing the voice and the tone. The tone is a square wave with its steps
// smoothed by polyBLEP, so that high tones do not fold back as whistles.
#include "platform/audio/audio_mixer.h"

#ifdef __EMSCRIPTEN__
#include "platform/audio/audio_stream.h"
#else
#include <SDL.h>
#endif

#include <algorithm>
#include <cmath>
#include <new>

struct mixer_voice {
    SDL_AudioStream* stream;
};

namespace {

mixer_voice* voice_of(SDL_AudioStream* s) {
    if (!s) return nullptr;
    auto* v = new (std::nothrow) mixer_voice{s};
    if (!v) SDL_FreeAudioStream(s);
    return v;
}

// The correction that takes the aliasing edge off a step at phase 0.
double poly_blep(double t, double dt) {
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

}  // namespace

mixer_voice* mixer_make_voice(const audio_mixer& mixer, const int16_t* samples, size_t frames, int channels, int rate,
                              size_t* padding_frames) {
    if (frames == 0 || channels < 1 || channels > 2 || rate <= 0) return nullptr;
    SDL_AudioStream* s = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                            static_cast<Uint8>(mixer.channels), mixer.rate);
    if (!s) return nullptr;
    // SDL 2.26 keeps back the last 512 frames of a rate change even when
    // flushed, and clicks where one put meets the next: so one put, with
    // silence after the voice to be kept back instead.
    constexpr size_t silence_frames = 1024;
    std::vector<int16_t> padded(samples, samples + frames * static_cast<size_t>(channels));
    padded.resize(padded.size() + silence_frames * static_cast<size_t>(channels), 0);
    const size_t bytes = padded.size() * sizeof(int16_t);
    if (bytes > 0x7FFFFFFF || SDL_AudioStreamPut(s, padded.data(), static_cast<int>(bytes)) != 0 ||
        SDL_AudioStreamFlush(s) != 0) {
        SDL_FreeAudioStream(s);
        return nullptr;
    }
    const int available = SDL_AudioStreamAvailable(s);
    const size_t out_frames =
        available > 0 ? static_cast<size_t>(available) / (sizeof(int16_t) * static_cast<size_t>(mixer.channels)) : 0;
    const auto voice_frames = static_cast<size_t>(std::ceil(static_cast<double>(frames) * mixer.rate / rate));
    if (padding_frames) *padding_frames = out_frames > voice_frames ? out_frames - voice_frames : 0;
    return voice_of(s);
}

namespace {

// SDL keeps back the last 512 frames of a rate change even when flushed: so
// much silence after the voice is kept back instead.
constexpr size_t voice_silence_frames = 1024;

}  // namespace

mixer_voice* mixer_open_voice(const audio_mixer& mixer, int channels, int rate) {
    if (channels < 1 || channels > 2 || rate <= 0) return nullptr;
    return voice_of(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                       static_cast<Uint8>(mixer.channels), mixer.rate));
}

bool mixer_put_voice(mixer_voice* voice, const int16_t* samples, size_t frames, int channels) {
    const size_t bytes = frames * static_cast<size_t>(channels) * sizeof(int16_t);
    return bytes == 0 ||
           (bytes <= 0x7FFFFFFF && SDL_AudioStreamPut(voice->stream, samples, static_cast<int>(bytes)) == 0);
}

bool mixer_end_voice(const audio_mixer& mixer, mixer_voice* voice, int channels, int rate, size_t* padding_frames) {
    const std::vector<int16_t> silence(voice_silence_frames * static_cast<size_t>(channels), 0);
    if (!mixer_put_voice(voice, silence.data(), voice_silence_frames, channels) ||
        SDL_AudioStreamFlush(voice->stream) != 0)
        return false;
    // Of the silence, at least what SDL does not keep back comes out.
    if (padding_frames)
        *padding_frames = static_cast<size_t>(static_cast<double>(voice_silence_frames / 2) * mixer.rate / rate);
    return true;
}

mixer_voice* mixer_set_voice(audio_mixer& mixer, mixer_voice* voice) {
    mixer_voice* old = mixer.voice;
    mixer.voice = voice;
    mixer.voice_fade_frames = mixer.voice_fade_left = 0;
    return old;
}

void mixer_free_voice(mixer_voice* voice) {
    if (!voice) return;
    SDL_FreeAudioStream(voice->stream);
    delete voice;
}

size_t mixer_read_voice(mixer_voice* voice, int16_t* out, size_t samples) {
    const size_t bytes = std::min<size_t>(samples, 0x3FFFFFFF) * sizeof(int16_t);
    const int got = SDL_AudioStreamGet(voice->stream, out, static_cast<int>(bytes));
    return got > 0 ? static_cast<size_t>(got) / sizeof(int16_t) : 0;
}

void mixer_fade_out_voice(audio_mixer& mixer, size_t frames) {
    if (!mixer.voice || mixer.voice_fade_frames > 0) return;
    mixer.voice_fade_frames = mixer.voice_fade_left = std::max<size_t>(frames, 1);
}

size_t mixer_pending_frames(const audio_mixer& mixer) {
    if (!mixer.voice) return 0;
    const int bytes = SDL_AudioStreamAvailable(mixer.voice->stream);
    return bytes > 0 ? static_cast<size_t>(bytes) / (sizeof(int16_t) * static_cast<size_t>(mixer.channels)) : 0;
}

void mixer_queue_tone(audio_mixer& mixer, double at_ms, int hz) {
    if (mixer.tone_changes.size() >= tone_changes_max) {
        // The output has stopped taking sound: keep only where the tone is.
        mixer.tone_hz = mixer.tone_changes.front().hz;
        mixer.tone_changes.pop_front();
    }
    mixer.tone_changes.push_back({at_ms, hz});
}

void mixer_clear_tones(audio_mixer& mixer) {
    mixer.tone_changes.clear();
    mixer.tone_hz = 0;
    mixer.tone_anchored = false;
}

namespace {

// The absolute frame at which the first queued change takes effect, when the
// buffer being rendered starts at frame first and holds frames frames.
uint64_t next_change_frame(audio_mixer& mixer, uint64_t first, size_t frames) {
    const tone_change& change = mixer.tone_changes.front();
    const auto per_ms = static_cast<double>(mixer.rate) / 1000.0;
    const auto lead = first + static_cast<uint64_t>(frames) + static_cast<uint64_t>(tone_lead_ms * per_ms);
    if (mixer.tone_anchored) {
        const double offset = std::round((change.at_ms - mixer.anchor_ms) * per_ms);
        const double at = static_cast<double>(mixer.anchor_frame) + offset;
        // In time and not absurdly far ahead: it keeps its place. A change that
        // came too late, or after the clock leapt, starts a new run.
        if (at >= static_cast<double>(first) && at <= static_cast<double>(lead) + 2.0 * mixer.rate)
            return static_cast<uint64_t>(at);
    }
    mixer.tone_anchored = true;
    mixer.anchor_ms = change.at_ms;
    mixer.anchor_frame = lead;
    return lead;
}

void apply_next_change(audio_mixer& mixer) {
    mixer.tone_hz = mixer.tone_changes.front().hz;
    mixer.tone_changes.pop_front();
    if (mixer.tone_hz == 0 && mixer.tone_changes.empty())
        mixer.tone_anchored = false;  // the run is over; the next one places itself anew
}

// Frames [from, to) of the buffer: the voice's samples (the first voiced of
// them hold sound) plus the tone as it stands.
// The voice's samples of this buffer, faded when it is being cut short;
// returns how many of them still sound.
size_t fade_voice(audio_mixer& mixer, size_t voiced) {
    if (mixer.voice_fade_frames == 0) return voiced;
    const auto channels = static_cast<size_t>(mixer.channels);
    size_t frame = 0;
    for (; frame * channels < voiced && mixer.voice_fade_left > 0; ++frame, --mixer.voice_fade_left) {
        const float gain = static_cast<float>(mixer.voice_fade_left) / static_cast<float>(mixer.voice_fade_frames);
        for (size_t c = 0; c < channels; ++c) {
            int16_t& v = mixer.scratch[frame * channels + c];
            v = static_cast<int16_t>(std::lround(static_cast<float>(v) * gain));
        }
    }
    if (mixer.voice_fade_left == 0) SDL_AudioStreamClear(mixer.voice->stream);  // faded out: the rest is never heard
    return frame * channels;
}

void render_span(audio_mixer& mixer, int16_t* out, size_t voiced, size_t from, size_t to) {
    const auto channels = static_cast<size_t>(mixer.channels);
    int hz = mixer.tone_hz;
    if (hz * 2 >= mixer.rate) hz = 0;  // above what the output can carry
    if (hz > 0) mixer.sounding_hz = hz;
    const float target = hz > 0 ? 1.0f : 0.0f;
    if (voiced <= from * channels && target == 0 && mixer.gain == 0) {
        std::fill(out + from * channels, out + to * channels, int16_t{0});  // the usual case: nothing to say
        return;
    }
    const auto ramp = static_cast<float>(1000.0 / (tone_ramp_ms * mixer.rate));
    const double dt = static_cast<double>(mixer.sounding_hz) / mixer.rate;

    for (size_t i = from; i < to; ++i) {
        float tone = 0;
        if (mixer.gain != target)
            mixer.gain =
                target > mixer.gain ? std::min(target, mixer.gain + ramp) : std::max(target, mixer.gain - ramp);
        if (mixer.gain > 0 && dt > 0) {
            const double t = mixer.phase;
            double square = t < 0.5 ? 1.0 : -1.0;
            square += poly_blep(t, dt);
            square -= poly_blep(std::fmod(t + 0.5, 1.0), dt);
            tone = static_cast<float>(square) * tone_amplitude * 32767.0f * mixer.gain;
            mixer.phase += dt;
            if (mixer.phase >= 1.0) mixer.phase -= 1.0;
        }
        for (size_t c = 0; c < channels; ++c) {
            const size_t k = i * channels + c;
            const float v = (k < voiced ? mixer.scratch[k] : 0) + tone;
            out[k] = static_cast<int16_t>(std::lround(std::clamp(v, -32768.0f, 32767.0f)));
        }
    }
}

}  // namespace

void mixer_render(audio_mixer& mixer, int16_t* out, size_t frames) {
    const size_t count = frames * static_cast<size_t>(mixer.channels);
    size_t voiced = 0;
    if (mixer.voice) {
        if (mixer.scratch.size() < count) mixer.scratch.resize(count);
        const int got =
            SDL_AudioStreamGet(mixer.voice->stream, mixer.scratch.data(), static_cast<int>(count * sizeof(int16_t)));
        voiced = fade_voice(mixer, got > 0 ? static_cast<size_t>(got) / sizeof(int16_t) : 0);
    }

    const uint64_t first = mixer.frames_done;
    mixer.frames_done += frames;
    for (size_t i = 0; i < frames;) {
        size_t end = frames;
        if (!mixer.tone_changes.empty()) {
            const uint64_t at = next_change_frame(mixer, first, frames);
            if (at <= first + i) {
                apply_next_change(mixer);
                continue;
            }
            end = static_cast<size_t>(std::min<uint64_t>(at - first, frames));
        }
        render_span(mixer, out, voiced, i, end);
        i = end;
    }
}
