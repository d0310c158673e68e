#include "platform/audio/audio_wait.h"

#include <algorithm>
#include <vector>

#include "platform/run/clock.h"

namespace {

// How often a stoppable sound asks whether to stop: quick enough that a key
// cuts a word off at once, as a child expects.
constexpr double stop_poll_ms = 10;

}  // namespace

bool wait_unless_stopped(double ms, bool (*stop)()) {
    if (!stop) {
        clock_wait(ms);
        return false;
    }
    for (double left = ms; left > 0; left -= stop_poll_ms) {
        if (stop()) return true;
        clock_wait(std::min(left, stop_poll_ms));
    }
    return stop();
}

bool wait_for_unheard_stream(int channels, int rate, const audio_voice_source& next, bool (*stop)()) {
    const size_t piece_frames = static_cast<size_t>(rate) / 4;
    std::vector<int16_t> piece;
    size_t frames = 0;
    for (bool more = true; more;) {
        piece.clear();
        more = next(piece, 16 * piece_frames);
        frames += piece.size() / static_cast<size_t>(channels);
    }
    return frames > 0 && wait_unless_stopped(static_cast<double>(frames) * 1000.0 / rate, stop);
}
