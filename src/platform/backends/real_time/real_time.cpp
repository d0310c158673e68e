/*
 * Keeps the emulated clock in step with the host's real time during delays and key waits,
 * delivering script items as they fall due.
 */
#include "platform/backends/real_time/real_time.h"

#include <algorithm>

#include "platform/input/key_queue.h"
#include "platform/input/script_player.h"
#include "platform/run/clock.h"

void real_time_pass(const real_time_host& host, double ms) {
    clock_advance_to(host.now());
    const double target = clock_now_ms() + ms;
    host.present();
    for (;;) {
        const double real = host.now();
        // A late wake, say at 105 for a target of 100, still counts as 100.
        const double t = std::min(real, target);
        clock_advance_to(t);
        script_run_due(t);
        if (real >= target) break;
        // An event can end this sleep early, so the loop reads the time again.
        host.sleep_until(std::min(target, script_next_deadline()));
    }
    clock_advance_to(target);
}

void real_time_wait_for_key(const real_time_host& host) {
    host.present();
    while (key_queue_empty()) {
        clock_advance_to(host.now());
        if (script_loaded()) {
            const double due = script_block_due(clock_now_ms());  // a used-up script ends the run here
            // An item already due is delivered without sleeping, then the queue is tested again.
            if (due <= clock_now_ms()) {
                script_deliver_next(clock_now_ms());
                continue;
            }
            host.sleep_until(due);
        } else {
            host.idle();
        }
    }
    clock_advance_to(host.now());
}
