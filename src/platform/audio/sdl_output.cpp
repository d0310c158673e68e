// The desktop's sound device: one SDL device opened once, fed by a callback
// that mixes the voice and the speaker's tone. The output of the backends
// with a window (sdl); any backend on the desktop may hand it out.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <optional>

#include "guard/bounded_task.h"
#include "platform/audio/alsa_quiet.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_outputs.h"
#include "platform/audio/audio_wait.h"
#include "platform/backends/backend.h"
#include "platform/run/clock.h"
#include "platform/run/runtime.h"

namespace {

enum class output { none, device };

output kind = output::none;
SDL_AudioDeviceID device = 0;
int device_buffer_frames = 0;
audio_mixer mixer;
int asked_tone = 0;  // kept while no output is open
// A sound server that takes the connection and never answers is given this
// long to open the device; the program then goes on without sound.
constexpr double open_timeout_ms = 3000;
std::atomic<bool> left_hanging{false};  // an open given up on may still be under way

void SDLCALL render(void*, Uint8* stream, int len) {
    mixer_render(mixer, reinterpret_cast<int16_t*>(stream),
                 static_cast<size_t>(len) / (sizeof(int16_t) * static_cast<size_t>(mixer.channels)));
}

mixer_voice* swap_voice(mixer_voice* voice) {
    SDL_LockAudioDevice(device);
    mixer_voice* old = mixer_set_voice(mixer, voice);
    SDL_UnlockAudioDevice(device);
    return old;
}

size_t pending_frames() {
    SDL_LockAudioDevice(device);
    const size_t n = mixer_pending_frames(mixer);
    SDL_UnlockAudioDevice(device);
    return n;
}

// Lets ms pass on the program's clock, and at least that much real time: the
// device plays in real time even when the clock has fallen behind it.
void wait_real(double ms) {
    const Uint64 start = SDL_GetTicks64();
    clock_wait(ms);
    const Uint64 spent = SDL_GetTicks64() - start;
    if (static_cast<double>(spent) + 1 < ms) SDL_Delay(static_cast<Uint32>(ms - static_cast<double>(spent)));
}

bool open_device() {
    quiet_alsa_without_cards();
    if (left_hanging) return false;
    // Opened on a thread of its own: a hung server may hold it for ever, and
    // meanwhile the window and SIGTERM are answered.
    struct opened {
        SDL_AudioDeviceID device = 0;
        SDL_AudioSpec have{};
    };
    left_hanging = true;  // until it answers: a SIGTERM meanwhile ends the program with it under way
    const std::optional<opened> result = run_bounded<opened>(
        [] {
            opened o;
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                SDL_TLSCleanup();
                return o;
            }
            SDL_AudioSpec want{};
            want.freq = 48000;
            want.format = AUDIO_S16SYS;
            want.channels = 2;
            want.samples = 512;  // about 11 ms: a key heard at once, few wake-ups still
            want.callback = render;
            o.device = SDL_OpenAudioDevice(nullptr, 0, &want, &o.have,
                                           SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
            if (o.device == 0 || o.have.channels < 1) {
                if (o.device) SDL_CloseAudioDevice(o.device);
                o.device = 0;
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
            SDL_TLSCleanup();  // what SDL kept for this thread (its error text): SDL did not start it
            return o;
        },
        [](opened late) {  // given up on: what it opened is not used
            if (late.device) SDL_CloseAudioDevice(late.device);
        },
        open_timeout_ms,
        [] {
            active_backend().poll();
            honour_termination();
        });
    if (result) left_hanging = false;
    if (!result || result->device == 0) return false;
    device = result->device;
    const SDL_AudioSpec& have = result->have;
    mixer.rate = have.freq;
    mixer.channels = have.channels;
    mixer.scratch.assign(static_cast<size_t>(have.samples) * have.channels, 0);
    mixer.tone_hz = asked_tone;
    device_buffer_frames = have.samples;
    kind = output::device;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

bool device_open() { return kind != output::none; }

bool open_left_hanging() { return left_hanging; }

void close_device() {
    if (kind == output::device) {
        SDL_CloseAudioDevice(device);
        device = 0;
        if (mixer_voice* old = mixer_set_voice(mixer, nullptr)) mixer_free_voice(old);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    kind = output::none;
}

// How long a voice cut short takes to fade out: too short to be heard as a
// fade, long enough not to click.
constexpr double cut_fade_ms = 8;

// The voice's end: wait until the device has taken every frame fed, then
// for the buffer it is playing, so that it is heard to its end; cut short,
// a few milliseconds of fade heard out before it goes. True when stopped.
bool hear_out_voice(bool stopped, bool fed, size_t padding, bool (*stop)()) {
    const Uint64 give_up = SDL_GetTicks64() + 2000;  // a device that stopped taking sound
    for (size_t left; !stopped && fed && (left = pending_frames()) > padding && SDL_GetTicks64() < give_up;) {
        wait_real(std::max(2.0, static_cast<double>(left - padding) * 1000.0 / mixer.rate));
        stopped = stop && stop();
    }
    if (stopped) {
        SDL_LockAudioDevice(device);
        mixer_fade_out_voice(mixer, static_cast<size_t>(cut_fade_ms * mixer.rate / 1000));
        SDL_UnlockAudioDevice(device);
        wait_real(cut_fade_ms + device_buffer_frames * 1000.0 / mixer.rate);
    } else {
        wait_real(device_buffer_frames * 1000.0 / mixer.rate);
    }
    if (mixer_voice* old = swap_voice(nullptr)) mixer_free_voice(old);
    return stopped;
}

bool play(const int16_t* samples, size_t frames, int channels, int rate, bool (*stop)()) {
    if (kind == output::none || frames == 0 || rate <= 0) return false;
    const double ms = static_cast<double>(frames) * 1000.0 / rate;
    size_t padding = 0;
    mixer_voice* voice = mixer_make_voice(mixer, samples, frames, channels, rate, &padding);
    if (!voice) return wait_unless_stopped(ms, stop);  // unheard, but it takes its time as if it were
    if (mixer_voice* old = swap_voice(voice)) mixer_free_voice(old);
    // The device may run a little behind the clock: the sound is heard to
    // its end before the program goes on.
    return hear_out_voice(wait_unless_stopped(ms, stop), true, padding, stop);
}

int device_rate() { return kind == output::device ? mixer.rate : 0; }

bool play_stream(int channels, int rate, const audio_voice_source& next, bool (*stop)()) {
    if (kind == output::none || rate <= 0 || channels < 1 || channels > 2) return false;
    const auto piece_frames = static_cast<size_t>(rate) / 4;
    std::vector<int16_t> piece;
    auto piece_ms = [&] { return static_cast<double>(piece.size() / static_cast<size_t>(channels)) * 1000.0 / rate; };
    mixer_voice* voice = kind == output::device ? mixer_open_voice(mixer, channels, rate) : nullptr;
    if (!voice) return wait_for_unheard_stream(channels, rate, next, stop);  // its time as if heard
    // The first second goes in before the voice starts; then each piece goes
    // in while the one before it plays, so that about a second stays queued.
    bool more = next(piece, 4 * piece_frames);
    bool fed = mixer_put_voice(voice, piece.data(), piece.size() / static_cast<size_t>(channels), channels);
    const double ahead_ms = piece_ms();
    if (mixer_voice* old = swap_voice(voice)) mixer_free_voice(old);
    bool stopped = false;
    while (more && !stopped) {
        piece.clear();
        more = next(piece, piece_frames);
        SDL_LockAudioDevice(device);
        fed = fed && mixer_put_voice(voice, piece.data(), piece.size() / static_cast<size_t>(channels), channels);
        SDL_UnlockAudioDevice(device);
        stopped = wait_unless_stopped(piece_ms(), stop);
    }
    size_t padding = 0;
    SDL_LockAudioDevice(device);
    fed = fed && mixer_end_voice(mixer, voice, channels, rate, &padding);
    SDL_UnlockAudioDevice(device);
    stopped = stopped || wait_unless_stopped(ahead_ms, stop);
    return hear_out_voice(stopped, fed, padding, stop);
}

void set_tone(int hz) {
    if (hz > 0 && hz <= 18) return;  // below what the speaker's timer can make: it stays as it was
    asked_tone = std::max(hz, 0);
    if (kind == output::device) {
        SDL_LockAudioDevice(device);
        mixer_queue_tone(mixer, clock_now_ms(), asked_tone);
        SDL_UnlockAudioDevice(device);
    }
}

void queue_tones(const std::vector<std::pair<double, int>>& at_ms_and_hz) {
    if (kind != output::device) return;
    SDL_LockAudioDevice(device);
    for (const auto& [at_ms, hz] : at_ms_and_hz) mixer_queue_tone(mixer, at_ms, hz);
    SDL_UnlockAudioDevice(device);
}

void clear_tones() {
    asked_tone = 0;
    if (kind != output::device) return;
    SDL_LockAudioDevice(device);
    mixer_clear_tones(mixer);
    SDL_UnlockAudioDevice(device);
}

}  // namespace

const audio_output& sdl_audio_output() {
    static const audio_output device = {open_device, device_open, close_device, open_left_hanging, play,
                                        play_stream, device_rate, set_tone,     queue_tones,       clear_tones};
    return device;
}
