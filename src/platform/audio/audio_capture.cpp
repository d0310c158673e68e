// Which source a take comes from: a file given with --capture wins; a
// headless run has no other; a window records from the system's device.
#include "platform/audio/audio_capture.h"

#include "platform/audio/audio_capture_source.h"
#include "platform/run/clock.h"
#include "platform/run/options.h"

namespace {

// A failed probe is remembered as none, so it is not repeated until capture_close sets not_yet
// again.
enum class probe_state { not_yet, found, none };

probe_state probed = probe_state::not_yet;
const capture_source* source = nullptr;
std::string problem;
// True only between a successful start and the next stop; source is then never null, which
// capture_read and capture_stop rely on.
bool running = false;
int take_rate = 0;

}  // namespace

bool capture_available() {
    if (probed == probe_state::not_yet) {
        source = nullptr;
        if (!options().capture_file.empty())
            source = &file_capture_source();
        else if (!platform_headless())
            source = &device_capture_source();
        else
            problem = "no microphone in a run without a window";
        // A null source skips the probe and keeps the problem set above. A source whose probe
        // failed stays non-null, so capture_close checks probed as well.
        probed = source && source->probe(&problem) ? probe_state::found : probe_state::none;
    }
    return probed == probe_state::found;
}

const std::string& capture_problem() { return problem; }

bool capture_start() {
    if (!capture_available()) return false;
    // A take still running is ended first, so its source is stopped before it starts again.
    capture_stop();
    int rate = 0;
    if (!source->start(&rate, &problem) || rate <= 0) return false;
    // Stored only after success: a failed start leaves capture_rate at the previous take's rate.
    take_rate = rate;
    running = true;
    return true;
}

size_t capture_read(std::vector<int16_t>& out) { return running ? source->read(out) : 0; }

int capture_rate() { return take_rate; }

void capture_stop() {
    if (!running) return;
    running = false;
    source->stop();
}

void capture_close() {
    // Must come before source is cleared, since stopping goes through it.
    capture_stop();
    if (source && probed == probe_state::found) source->close();
    source = nullptr;
    probed = probe_state::not_yet;
}
