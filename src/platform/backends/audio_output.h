// A sound output, handed out by the backend in use (backend.h): the device a
// window plays through, the page's, or the virtual one of a run with no
// window. audio.h plays through the active backend's output; the outputs
// the platform's sound part makes are in audio/audio_outputs.h.
//
// It is the backend's rather than the build's because what is heard follows
// what the run is on: a window has a device, headless has none, whichever
// build it is. So the headless backend plays through the one virtual output
// in every build, and a new backend brings its output in its own folder (or
// hands out one of these) with nothing else to change.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

struct audio_output {
    // Opens the output (--no-sound is seen to before): false when it cannot.
    bool (*open)();
    bool (*is_open)();
    void (*close)();
    // An open given up on that may still be under way (audio_left_hanging).
    bool (*left_hanging)();
    // As audio_play_until, with stop null for audio_play.
    bool (*play)(const int16_t* samples, size_t frames, int channels, int rate, bool (*stop)());
    // next is audio.h's audio_voice_source.
    bool (*play_stream)(int channels, int rate,
                        const std::function<bool(std::vector<int16_t>& out, size_t frames)>& next, bool (*stop)());
    // What audio_output_rate gives.
    int (*rate)();
    void (*set_tone)(int hz);
    void (*queue_tones)(const std::vector<std::pair<double, int>>& at_ms_and_hz);
    void (*clear_tones)();
};
