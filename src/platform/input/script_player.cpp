/*
 * Feeds the items of a loaded script to the key queue, the pointer or the run itself as the clock
 * passes. script_run_due delivers timed items, while script_after_work and script_busy decide when
 * an untimed one has waited long enough. Every delivery goes through script_deliver_next, which
 * restarts the arrival, patience and stall times together. script_load has to come first, as it
 * sets those times and registers the hooks.
 */
#include "platform/input/script_player.h"

#include <cmath>
#include <limits>

#include "platform/input/key_queue.h"
#include "platform/input/pointer.h"
#include "platform/run/clock.h"
#include "platform/run/runtime.h"
#include "platform/run/screen_shot.h"
#include "platform/run/trace.h"

namespace {

std::vector<script_item> items;
size_t next = 0;
bool loaded = false;
double last_arrival = 0;  // the run's start before the first item
double patience_from = 0;
double last_read = 0;  // when the program last took a key, or the script gave one
unsigned long taken_seen = 0;

constexpr double never = std::numeric_limits<double>::infinity();

[[noreturn]] void end_of_script() {
    trace_event("end-of-script");
    platform_quit(3);
}

// Infinity for an untimed item or past the end, so comparing it with the clock never finds it due.
double timed_due() {
    if (next >= items.size() || items[next].after_ms < 0) return never;
    return last_arrival + items[next].after_ms;
}

// A program that polls only between voices and delays never draws for the
// whole patience time: the item is overdue.
bool untimed_overdue(double now) {
    return next < items.size() && items[next].after_ms < 0 && now - last_arrival >= SCRIPT_LATEST_MS;
}

void end_if_stalled(double now) {
    // Compares the count of keys taken, not the queue, so a key pushed and popped between two
    // calls still shows that the program is alive.
    if (key_queue_taken() != taken_seen) {
        taken_seen = key_queue_taken();
        last_read = now;
    } else if (now - last_read >= SCRIPT_STALL_MS) {
        end_of_script();
    }
}

}  // namespace

void script_load(const std::vector<script_item>& list) {
    the_run_hooks().script_after_work = script_after_work;
    the_run_hooks().script_busy = script_busy;
    the_run_hooks().script_loaded = script_loaded;
    items = list;
    next = 0;
    loaded = true;
    last_arrival = clock_now_ms();
    patience_from = last_arrival;
    last_read = last_arrival;
    taken_seen = key_queue_taken();
}

bool script_loaded() { return loaded; }

double script_next_deadline() {
    if (!loaded) return never;
    if (next >= items.size()) return last_arrival + SCRIPT_END_MS;
    return timed_due();
}

void script_deliver_next(double now) {
    if (next >= items.size()) end_of_script();
    const script_item& item = items[next++];
    last_arrival = now;
    patience_from = now;
    last_read = now;
    switch (item.kind) {
    case script_item::key: key_queue_push(item.code, item.scan); break;
    case script_item::move: pointer_move(item.x, item.y); break;
    case script_item::press: pointer_button(item.button, item.down); break;
    case script_item::quit: platform_quit(0);
    case script_item::shot: take_screen_shot(); break;
    }
}

// Timed items are delivered at their own due times, not at now: waits of 100 and 50 counted from
// 1000 arrive at 1100 and 1150 even if now is 1400.
void script_run_due(double now) {
    if (!loaded) return;
    while (next < items.size() && timed_due() <= now) script_deliver_next(timed_due());
    if (next >= items.size() && now >= last_arrival + SCRIPT_END_MS) end_of_script();
    end_if_stalled(now);
}

void script_after_work(double now) {
    if (!loaded) return;
    script_run_due(now);
    if (!key_queue_empty()) {
        // With keys still unread the program has not caught up, so patience is counted from when
        // the queue was last seen filled.
        patience_from = now;
        return;
    }
    if (next < items.size() && items[next].after_ms < 0 &&
        (now - patience_from >= SCRIPT_PATIENCE_MS || untimed_overdue(now)))
        script_deliver_next(now);
}

void script_busy(double now) {
    patience_from = now;
    if (!loaded) return;
    end_if_stalled(now);
    if (key_queue_empty() && untimed_overdue(now)) script_deliver_next(now);
}

double script_block_due(double now) {
    if (next >= items.size()) end_of_script();
    // An untimed item is due now, and a timed one whose moment has passed also gives now, so the
    // result never lies in the past.
    double due = timed_due();
    return std::isinf(due) ? now : std::max(due, now);
}
