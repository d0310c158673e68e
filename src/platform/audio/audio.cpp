// The program's sound goes to the output the backend in use hands out.
#include "platform/audio/audio.h"

#include "platform/audio/audio_outputs.h"
#include "platform/backends/backend.h"
#include "platform/run/options.h"
#include "platform/run/runtime.h"

namespace {

// Before a backend is chosen, the virtual output.
const audio_output& output() {
    // Looked up afresh on each call and possibly null, so calls follow whichever backend is active
    // at that moment.
    const auto handed_out = active_backend().audio;
    return handed_out ? handed_out() : virtual_audio_output();
}

}  // namespace

bool audio_open() {
    // Set before the early returns, so the hook is in place even when opening is refused or fails.
    the_run_hooks().audio_close = audio_close;
    // Tested before no_sound: an output already open counts as success and is not opened a second
    // time.
    if (output().is_open()) return true;
    if (options().no_sound) return false;
    return output().open();
}

bool audio_available() { return output().is_open(); }

void audio_close() { output().close(); }

bool audio_left_hanging() { return output().left_hanging(); }

void audio_play(const int16_t* samples, size_t frames, int channels, int rate) {
    // No stop function is passed, so the result that audio_play_until hands back is dropped here.
    output().play(samples, frames, channels, rate, nullptr);
}

bool audio_play_until(const int16_t* samples, size_t frames, int channels, int rate, bool (*stop)()) {
    return output().play(samples, frames, channels, rate, stop);
}

bool audio_play_stream(int channels, int rate, const audio_voice_source& next, bool (*stop)()) {
    return output().play_stream(channels, rate, next, stop);
}

// Holds for the output in use now; a rate kept across a change of backend may be wrong.
int audio_output_rate() { return output().rate(); }

void audio_set_tone(int hz) { output().set_tone(hz); }

void audio_queue_tones(const std::vector<std::pair<double, int>>& at_ms_and_hz) { output().queue_tones(at_ms_and_hz); }

void audio_clear_tones() { output().clear_tones(); }
