#include "platform/audio/audio_wait.h"

#include <algorithm>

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
