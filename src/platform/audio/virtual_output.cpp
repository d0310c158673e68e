// The output of a run with no window: nothing is heard, and each sound takes
// its length on the program's clock as if it were, so that a headless run
// keeps the times of a run with sound.
#include <vector>

#include "platform/audio/audio_outputs.h"
#include "platform/audio/audio_wait.h"

namespace {

bool opened = false;

bool open_virtual() { return opened = true; }
bool is_open() { return opened; }
void close_virtual() { opened = false; }
bool never_left_hanging() { return false; }

bool play(const int16_t*, size_t frames, int, int rate, bool (*stop)()) {
    if (!opened || frames == 0 || rate <= 0) return false;
    return wait_unless_stopped(static_cast<double>(frames) * 1000.0 / rate, stop);
}

// The whole voice is made first and its time passes in one wait, as a short
// one's does.
bool play_stream(int channels, int rate, const audio_voice_source& next, bool (*stop)()) {
    if (!opened || rate <= 0 || channels < 1 || channels > 2) return false;
    return wait_for_unheard_stream(channels, rate, next, stop);
}

int any_rate() { return 0; }  // it takes any rate
// No speaker: the tone is not heard and takes no time.
void set_tone(int) {}
void queue_tones(const std::vector<std::pair<double, int>>&) {}
void clear_tones() {}

}  // namespace

const audio_output& virtual_audio_output() {
    static const audio_output output = {open_virtual, is_open,  close_virtual, never_left_hanging, play,
                                        play_stream,  any_rate, set_tone,      queue_tones,        clear_tones};
    return output;
}
