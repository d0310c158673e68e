// The desktop's sound device: one SDL device fed by a callback that mixes the
// voice and the speaker's tone. The output of the backends with a window
// (sdl); any backend on the desktop may hand it out.
//
// An open SDL device wakes its thread for every buffer even while it plays
// silence (a paused one too), and keeps the sound server mixing: so after a
// few seconds of quiet the device is closed, and opened again, the audio
// subsystem still up, by the next sound that is to be heard.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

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

// Quiet this long and the device is closed. Long enough that a child at play
// (a key a second, a song's pause) keeps it open; short enough that the menu
// waiting costs nothing.
constexpr auto quiet_before_sleep = std::chrono::seconds(3);

using steady = std::chrono::steady_clock;

// What the sleeper and the program's thread share. Recursive: the wait for a
// device being opened answers SIGTERM, whose exit closes the device.
// Allocated once and never freed, so that an exit with the sleeper waiting
// destroys nothing under it.
struct sleep_state {
    std::recursive_mutex m;
    std::condition_variable_any changed;
    bool asleep = false;  // open, but its SDL device closed for the quiet
    steady::time_point last_sound = steady::now();
    bool sleeper_started = false;
};
sleep_state& sleeper() {
    static auto* s = new sleep_state;
    return *s;
}

void SDLCALL render(void*, Uint8* stream, int len) {
    mixer_render(mixer, reinterpret_cast<int16_t*>(stream),
                 static_cast<size_t>(len) / (sizeof(int16_t) * static_cast<size_t>(mixer.channels)));
}

// Lets ms pass on the program's clock, and at least that much real time: the
// device plays in real time even when the clock has fallen behind it.
void wait_real(double ms) {
    const Uint64 start = SDL_GetTicks64();
    clock_wait(ms);
    const Uint64 spent = SDL_GetTicks64() - start;
    if (static_cast<double>(spent) + 1 < ms) SDL_Delay(static_cast<Uint32>(ms - static_cast<double>(spent)));
}

struct opened {
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec have{};
};

// Opens SDL's device, on a thread of its own: a hung server may hold it for
// ever, and meanwhile the window and SIGTERM are answered. init_audio: the
// audio subsystem is to be started first (and stopped again on failure).
std::optional<opened> open_sdl_device(bool init_audio) {
    if (left_hanging) return std::nullopt;
    left_hanging = true;  // until it answers: a SIGTERM meanwhile ends the program with it under way
    std::optional<opened> result = run_bounded<opened>(
        [init_audio] {
            opened o;
            if (init_audio && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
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
                if (init_audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    if (result && result->device == 0) result.reset();
    return result;
}

// Takes the device just opened into use; the mixer keeps its place.
void use_device(const opened& o) {
    device = o.device;
    mixer.rate = o.have.freq;
    mixer.channels = o.have.channels;
    mixer.scratch.assign(static_cast<size_t>(o.have.samples) * o.have.channels, 0);
    device_buffer_frames = o.have.samples;
    SDL_PauseAudioDevice(device, 0);
}

// Nothing to be heard now nor queued.
bool mixer_quiet() {
    SDL_LockAudioDevice(device);
    const bool quiet = !mixer.voice && mixer.tone_hz == 0 && mixer.gain == 0 && mixer.tone_changes.empty();
    SDL_UnlockAudioDevice(device);
    return quiet;
}

// The sleeper: closes the device once it has been quiet a while, then waits
// (without waking) for it to be opened again.
void sleep_when_quiet() {
    sleep_state& s = sleeper();
    std::unique_lock<std::recursive_mutex> lock(s.m);
    for (;;) {
        if (kind != output::device || s.asleep || device == 0) {
            s.changed.wait(lock);
            continue;
        }
        const steady::time_point due = s.last_sound + quiet_before_sleep;
        if (steady::now() < due) {
            s.changed.wait_until(lock, due);
            continue;
        }
        if (!mixer_quiet()) {
            s.last_sound = steady::now();
            continue;
        }
        SDL_CloseAudioDevice(device);
        device = 0;
        s.asleep = true;
    }
}

// Called, with sleeper().m held, before anything is to be heard: a sleeping
// device is opened again. False when it cannot be: the sound goes unheard.
bool wake() {
    sleep_state& s = sleeper();
    s.last_sound = steady::now();  // the sleeper, waiting for its time, sees it then
    if (!s.asleep) return device != 0;
    const std::optional<opened> o = open_sdl_device(false);
    if (!o) return false;
    use_device(*o);
    s.asleep = false;
    s.last_sound = steady::now();
    s.changed.notify_all();
    return true;
}

// The sound just heard out: the quiet is counted from now.
void sounded() {
    sleep_state& s = sleeper();
    std::lock_guard<std::recursive_mutex> lock(s.m);
    s.last_sound = steady::now();
}

// The device held still: the sleeper's lock, then SDL's.
class device_lock {
public:
    device_lock() : held_(sleeper().m) { SDL_LockAudioDevice(device); }
    ~device_lock() { SDL_UnlockAudioDevice(device); }
    device_lock(const device_lock&) = delete;
    device_lock& operator=(const device_lock&) = delete;

private:
    std::lock_guard<std::recursive_mutex> held_;
};

mixer_voice* swap_voice(mixer_voice* voice) {
    device_lock lock;
    return mixer_set_voice(mixer, voice);
}

// Wakes the device and hands it the voice; false (the voice freed) when it
// cannot be woken.
bool start_voice(mixer_voice* voice) {
    std::lock_guard<std::recursive_mutex> held(sleeper().m);
    if (!wake()) {
        mixer_free_voice(voice);
        return false;
    }
    if (mixer_voice* old = swap_voice(voice)) mixer_free_voice(old);
    return true;
}

size_t pending_frames() {
    device_lock lock;
    return mixer_pending_frames(mixer);
}

bool open_device() {
    quiet_alsa_without_cards();
    const std::optional<opened> o = open_sdl_device(true);
    if (!o) return false;
    sleep_state& s = sleeper();
    std::lock_guard<std::recursive_mutex> lock(s.m);
    use_device(*o);
    mixer.tone_hz = asked_tone;
    kind = output::device;
    s.asleep = false;
    s.last_sound = steady::now();
    if (!s.sleeper_started) {
        std::thread(sleep_when_quiet).detach();  // lives as long as the process
        s.sleeper_started = true;
    }
    s.changed.notify_all();
    return true;
}

bool device_open() { return kind != output::none; }

bool open_left_hanging() { return left_hanging; }

void close_device() {
    sleep_state& s = sleeper();
    std::lock_guard<std::recursive_mutex> lock(s.m);
    if (kind == output::device) {
        if (device) SDL_CloseAudioDevice(device);
        device = 0;
        if (mixer_voice* old = mixer_set_voice(mixer, nullptr)) mixer_free_voice(old);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.asleep = false;
    kind = output::none;
    s.changed.notify_all();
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
        {
            device_lock lock;
            mixer_fade_out_voice(mixer, static_cast<size_t>(cut_fade_ms * mixer.rate / 1000));
        }
        wait_real(cut_fade_ms + device_buffer_frames * 1000.0 / mixer.rate);
    } else {
        wait_real(device_buffer_frames * 1000.0 / mixer.rate);
    }
    if (mixer_voice* old = swap_voice(nullptr)) mixer_free_voice(old);
    sounded();
    return stopped;
}

bool play(const int16_t* samples, size_t frames, int channels, int rate, bool (*stop)()) {
    if (kind == output::none || frames == 0 || rate <= 0) return false;
    const double ms = static_cast<double>(frames) * 1000.0 / rate;
    size_t padding = 0;
    mixer_voice* voice = mixer_make_voice(mixer, samples, frames, channels, rate, &padding);
    // Unheard, but it takes its time as if it were.
    if (!voice || !start_voice(voice)) return wait_unless_stopped(ms, stop);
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
    bool stopped = false;
    const double ahead_ms = piece_ms();
    if (!start_voice(voice)) {
        stopped = wait_unless_stopped(ahead_ms, stop);
        while (more && !stopped) {
            piece.clear();
            more = next(piece, piece_frames);
            stopped = wait_unless_stopped(piece_ms(), stop);
        }
        return stopped;
    }
    while (more && !stopped) {
        piece.clear();
        more = next(piece, piece_frames);
        {
            device_lock lock;
            fed = fed && mixer_put_voice(voice, piece.data(), piece.size() / static_cast<size_t>(channels), channels);
        }
        stopped = wait_unless_stopped(piece_ms(), stop);
    }
    size_t padding = 0;
    {
        device_lock lock;
        fed = fed && mixer_end_voice(mixer, voice, channels, rate, &padding);
    }
    stopped = stopped || wait_unless_stopped(ahead_ms, stop);
    return hear_out_voice(stopped, fed, padding, stop);
}

// A tone to be heard wakes the device; silence asked of a sleeping one is
// already there.
void set_tone(int hz) {
    if (hz > 0 && hz <= 18) return;  // below what the speaker's timer can make: it stays as it was
    asked_tone = std::max(hz, 0);
    if (kind != output::device) return;
    std::lock_guard<std::recursive_mutex> held(sleeper().m);
    if (asked_tone > 0 ? !wake() : sleeper().asleep) return;
    device_lock lock;
    mixer_queue_tone(mixer, clock_now_ms(), asked_tone);
}

void queue_tones(const std::vector<std::pair<double, int>>& at_ms_and_hz) {
    if (kind != output::device) return;
    const bool heard =
        std::any_of(at_ms_and_hz.begin(), at_ms_and_hz.end(), [](const auto& c) { return c.second > 0; });
    std::lock_guard<std::recursive_mutex> held(sleeper().m);
    if (heard ? !wake() : sleeper().asleep) return;
    device_lock lock;
    for (const auto& [at_ms, hz] : at_ms_and_hz) mixer_queue_tone(mixer, at_ms, hz);
}

void clear_tones() {
    asked_tone = 0;
    if (kind != output::device) return;
    device_lock lock;
    mixer_clear_tones(mixer);
}

}  // namespace

const audio_output& sdl_audio_output() {
    static const audio_output device = {open_device, device_open, close_device, open_left_hanging, play,
                                        play_stream, device_rate, set_tone,     queue_tones,       clear_tones};
    return device;
}
