// A click has to end a wait that sleeps until a key is queued, so it queues a
// mark in place of a key; the mark is only ever taken off here, never read by
// key_wait. It goes in only into an empty queue, so it is always at the front:
// keys typed before the click come first, those typed after it wait behind it.
#include "platform/console/key_click.h"

#include "platform/backends/backend.h"
#include "platform/console/console.h"
#include "platform/console/key_reads.h"
#include "platform/input/key_queue.h"
#include "platform/input/pointer.h"
#include "platform/input/script_player.h"
#include "platform/run/clock.h"
#include "platform/run/screen_shot.h"
#include "platform/run/trace.h"

namespace {

constexpr int CLICK_MARK = 0xFF;  // a scan code no key has

bool click_pending = false;
bool mark_queued = false;
int click_x = 0, click_y = 0;
bool show_on_move = false;
bool shown_by_move = false;

void hide_shown_pointer() {
    if (!shown_by_move) return;
    shown_by_move = false;
    pointer_hide();
}

void on_pointer(int conditions, int, int x, int y) {
    if ((conditions & POINTER_MOVED) && show_on_move && !shown_by_move) {
        shown_by_move = true;
        pointer_show();
    }
    if (!(conditions & POINTER_LEFT_DOWN)) return;
    click_pending = true;
    click_x = x;
    click_y = y;
    if (!mark_queued && key_queue_empty()) mark_queued = key_queue_push(0, CLICK_MARK);
}

void drop_mark() {
    if (!mark_queued) return;
    queued_key k{};
    key_queue_pop(&k);
    mark_queued = false;
}

}  // namespace

bool click_listen(bool on, bool show_pointer_on_move) {
    if (on && !pointer_present()) return false;
    click_pending = false;
    drop_mark();
    hide_shown_pointer();
    show_on_move = on && show_pointer_on_move;
    int mask = POINTER_LEFT_DOWN | (show_on_move ? POINTER_MOVED : 0);
    if (pointer_present()) pointer_set_listener(on ? mask : 0, on ? on_pointer : nullptr);
    return on;
}

bool key_or_click_poll(key_or_click* out) {
    // Keys typed before a click come first. The look at the keyboard pumps
    // events, which may bring a click and its mark: that is no key.
    if (!mark_queued && key_ready() && !mark_queued) {
        *out = key_or_click{};
        out->key = key_wait();
        if (out->key == 0) out->scan = key_wait();
        return true;
    }
    if (!click_pending) return false;
    drop_mark();
    click_pending = false;
    *out = key_or_click{true, 0, 0, click_x, click_y};
    return true;
}

key_or_click key_or_click_read() {
    for (;;) {
        if (key_scan_pending() || (!mark_queued && !key_queue_empty())) {
            hide_shown_pointer();
            key_or_click got;
            got.key = key_wait();
            return got;
        }
        if (click_pending) {
            drop_mark();
            click_pending = false;
            trace_event("click %d %d", click_x, click_y);
            return key_or_click{true, 0, 0, click_x, click_y};
        }
        // As key_wait blocks: a look for input, then, with none, a picture
        // for --shots and sleep until a key or a mark.
        active_backend().poll();
        if (key_queue_empty()) {
            take_screen_shot();
            active_backend().wait_for_key();
            script_busy(clock_now_ms());
        }
    }
}

key_or_click key_or_click_wait() {
    key_or_click got;
    while (!key_or_click_poll(&got)) {
        // As key_wait blocks: a picture for --shots, then sleep until a key or a mark.
        if (key_queue_empty()) {
            take_screen_shot();
            active_backend().wait_for_key();
            script_busy(clock_now_ms());
        }
    }
    return got;
}
