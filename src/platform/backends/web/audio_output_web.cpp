// The page's audio output: WebAudio asks for each buffer of samples, which
// the program's own mixer makes from the voice and the speaker's tone. The
// page runs on one thread, so the mixer needs no lock: the browser asks for
// samples only while the program sleeps.
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_wait.h"
#include "platform/backends/audio_output.h"
#include "platform/backends/web/web_audio_output.h"
#include "platform/backends/web/web_page.h"
#include "platform/run/clock.h"

namespace {

constexpr int buffer_frames = 1024;
// How long a voice cut short takes to fade out: as on the desktop.
constexpr double cut_fade_ms = 8;

enum class output { none, page };

output kind = output::none;
audio_mixer mixer;
int asked_tone = 0;
std::vector<int16_t> rendered;

bool play(const int16_t* samples, size_t frames, int channels, int rate, bool (*stop)()) {
    if (kind == output::none || frames == 0 || rate <= 0) return false;
    const double ms = static_cast<double>(frames) * 1000.0 / rate;
    mixer_voice* voice = mixer_make_voice(mixer, samples, frames, channels, rate, nullptr);
    if (mixer_voice* old = mixer_set_voice(mixer, voice)) mixer_free_voice(old);
    web_audio_wake();
    // The voice takes its length on the program's clock, whether or not the
    // browser has played it all yet (a page in the background plays nothing).
    bool stopped = wait_unless_stopped(ms, stop);
    if (stopped) {
        mixer_fade_out_voice(mixer, static_cast<size_t>(cut_fade_ms * mixer.rate / 1000));
        clock_wait(cut_fade_ms);
    } else {
        clock_wait(buffer_frames * 1000.0 / mixer.rate);  // the last buffer, heard out
    }
    if (mixer_voice* old = mixer_set_voice(mixer, nullptr)) mixer_free_voice(old);
    return stopped;
}

bool open_page_output() {
    const int rate = web_audio_open(buffer_frames);
    if (rate <= 0) return false;
    mixer.rate = rate;
    mixer.channels = 2;
    mixer.scratch.assign(static_cast<size_t>(buffer_frames) * 2, 0);
    mixer.tone_hz = asked_tone;
    kind = output::page;
    return true;
}

bool page_output_open() { return kind != output::none; }

bool never_left_hanging() { return false; }  // the page's output opens at once

void close_page_output() {
    if (kind == output::page) {
        web_audio_close();
        if (mixer_voice* old = mixer_set_voice(mixer, nullptr)) mixer_free_voice(old);
    }
    kind = output::none;
}

int page_rate() { return kind == output::page ? mixer.rate : 0; }

// A long voice goes to the mixer a quarter of a second at a time, each piece
// while the one before it plays; like a short one, it takes its length on
// the program's clock.
bool play_stream(int channels, int rate, const audio_voice_source& next, bool (*stop)()) {
    if (kind == output::none || rate <= 0 || channels < 1 || channels > 2) return false;
    const auto piece_frames = static_cast<size_t>(rate) / 4;
    std::vector<int16_t> piece;
    auto piece_ms = [&] { return static_cast<double>(piece.size() / static_cast<size_t>(channels)) * 1000.0 / rate; };
    mixer_voice* voice = kind == output::page ? mixer_open_voice(mixer, channels, rate) : nullptr;
    if (!voice) {
        for (bool more = true; more;) {
            piece.clear();
            more = next(piece, 16 * piece_frames);
            if (wait_unless_stopped(piece_ms(), stop)) return true;
        }
        return false;
    }
    bool more = next(piece, 4 * piece_frames);
    mixer_put_voice(voice, piece.data(), piece.size() / static_cast<size_t>(channels), channels);
    const double ahead_ms = piece_ms();
    if (mixer_voice* old = mixer_set_voice(mixer, voice)) mixer_free_voice(old);
    web_audio_wake();
    bool stopped = false;
    while (more && !stopped) {
        piece.clear();
        more = next(piece, piece_frames);
        mixer_put_voice(voice, piece.data(), piece.size() / static_cast<size_t>(channels), channels);
        stopped = wait_unless_stopped(piece_ms(), stop);
    }
    mixer_end_voice(mixer, voice, channels, rate, nullptr);
    stopped = stopped || wait_unless_stopped(ahead_ms, stop);
    if (stopped) {
        mixer_fade_out_voice(mixer, static_cast<size_t>(cut_fade_ms * mixer.rate / 1000));
        clock_wait(cut_fade_ms);
    } else {
        clock_wait(buffer_frames * 1000.0 / mixer.rate);  // the last buffer, heard out
    }
    if (mixer_voice* old = mixer_set_voice(mixer, nullptr)) mixer_free_voice(old);
    return stopped;
}

void set_tone(int hz) {
    if (hz > 0 && hz <= 18) return;  // below what the speaker's timer can make: it stays as it was
    asked_tone = std::max(hz, 0);
    if (kind == output::page) {
        mixer_queue_tone(mixer, clock_now_ms(), asked_tone);
        web_audio_wake();
    }
}

void queue_tones(const std::vector<std::pair<double, int>>& at_ms_and_hz) {
    if (kind != output::page) return;
    for (const auto& [at_ms, hz] : at_ms_and_hz) mixer_queue_tone(mixer, at_ms, hz);
    if (!at_ms_and_hz.empty()) web_audio_wake();  // the page may have stopped asking while silent
}

void clear_tones() {
    asked_tone = 0;
    if (kind == output::page) mixer_clear_tones(mixer);
}

// Nothing to play and nothing fading out: the page can stop asking.
bool mixer_silent() { return !mixer.voice && mixer.tone_hz == 0 && mixer.gain <= 0 && mixer.tone_changes.empty(); }

}  // namespace

const audio_output& web_audio_output() {
    static const audio_output page = {
        open_page_output, page_output_open, close_page_output, never_left_hanging, play,
        play_stream,      page_rate,        set_tone,          queue_tones,        clear_tones};
    return page;
}

// The page's audio callback: frames of interleaved stereo, returned where
// the page reads them; null while the mixer is silent.
extern "C" EMSCRIPTEN_KEEPALIVE const int16_t* web_audio_render(int frames) {
    if (frames <= 0 || mixer_silent()) return nullptr;
    rendered.resize(static_cast<size_t>(frames) * 2);
    mixer_render(mixer, rendered.data(), static_cast<size_t>(frames));
    return rendered.data();
}
