// No window and no real time: the clock is virtual and jumps instead of
// sleeping, and input comes only from the key script.
#include "platform/backends/headless/backend_headless.h"
#include "platform/audio/audio_outputs.h"
#include "platform/input/key_queue.h"
#include "platform/input/script_player.h"
#include "platform/run/clock.h"
#include "platform/run/runtime.h"

namespace {

const char* open_window() { return nullptr; }

void after_work() { honour_termination(); }

void pass_time(double ms) {
    double target = clock_now_ms() + ms;
    for (;;) {
        double due = script_next_deadline();
        if (due > target) break;
        clock_advance_to(due);
        script_run_due(due);
    }
    clock_advance_to(target);
    honour_termination();
}

void wait_for_key() {
    while (key_queue_empty()) {
        honour_termination();
        double due = script_block_due(clock_now_ms());
        clock_advance_to(due);
        script_deliver_next(due);
    }
}

void poll() { honour_termination(); }
void present() {}
void close() {}
// Nothing sleeps: every wait checks for a termination itself.
void wake() {}

const backend the_backend = {open_window, after_work, pass_time, wait_for_key,         poll,
                             present,     close,      wake,      virtual_audio_output, true};

}  // namespace

const backend& headless_backend() { return the_backend; }
