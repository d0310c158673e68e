// Keys as the program reads them: one code at a time, an extended key as 0
// and then its scan code.
#include <cstdio>
#include <string>

#include "platform/backends/backend.h"
#include "platform/console/console.h"
#include "platform/console/key_reads.h"
#include "platform/input/key_queue.h"
#include "platform/input/script_player.h"
#include "platform/run/clock.h"
#include "platform/run/screen_shot.h"
#include "platform/run/trace.h"
#include "platform/surface/surface.h"

namespace {

int pending_scan = -1;  // the second code of an extended key, not yet read

// One value as a single-key read (key_wait) or a typed line reads it; the two
// differ only for a key the layout types otherwise (an AZERTY digit).
int read_key(bool typed) {
    int value;
    if (pending_scan >= 0) {
        value = pending_scan;
        pending_scan = -1;
    } else {
        queued_key k{};
        do {
            active_backend().poll();
            if (key_queue_empty()) {
                take_screen_shot();
                active_backend().wait_for_key();
                script_busy(clock_now_ms());
            }
            key_queue_pop(&k);
        } while (typed && k.typed == TYPED_NOTHING);
        if (k.code == 0) pending_scan = k.scan;
        value = typed ? k.typed : k.code;
    }
    trace_event("key %d", value);
    return value;
}

}  // namespace

int key_wait() { return read_key(false); }

int key_wait_typed() { return read_key(true); }

bool key_scan_pending() { return pending_scan >= 0; }

int key_ready() {
    clock_charge_poll();
    if (pending_scan >= 0) return 1;
    active_backend().poll();
    return key_queue_empty() ? 0 : 1;
}

bool delay_or_key(int ms) {
    // Looked at every few milliseconds, as a program polling the keyboard
    // between the ticks of its wait would.
    constexpr int slice_ms = 10;
    for (int left = ms; left > 0; left -= slice_ms) {
        if (key_ready()) return true;
        clock_wait(left < slice_ms ? left : slice_ms);
    }
    return key_ready() != 0;
}

void flush_keys() {
    while (key_ready()) key_wait();
}
