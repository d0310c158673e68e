// The program in a browser page: the picture on a canvas, keys, pointer and
// touch from the page's events. The program's blocking calls sleep through
// ASYNCIFY, which hands the page back to the browser meanwhile; that is when
// its events arrive. Only what changed is scaled into the canvas's pixels and
// put there, at most once a display refresh (every other one while nothing
// but the program moves).
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/backends/real_time/real_time.h"
#include "platform/backends/web/web_audio_output.h"
#include "platform/backends/web/web_keys.h"
#include "platform/backends/web/web_page.h"
#include "platform/console/key_reads.h"
#include "platform/input/key_queue.h"
#include "platform/input/pointer.h"
#include "platform/input/script_player.h"
#include "platform/input/touch.h"
#include "platform/run/clock.h"
#include "platform/run/runtime.h"
#include "platform/surface/picture_presenter.h"
#include "platform/surface/surface.h"

namespace {

constexpr double FRAME_MS = 1000.0 / 60;
// The page must be handed back this often even while the program only draws,
// or it would neither show anything nor take a key.
constexpr double YIELD_EVERY_MS = 16;
// Each picture the page shows costs the browser a frame through its
// compositor, dearer than drawing it: an animation is shown at half the
// display's pace, and only a pointer or a finger at work (the arrow, the pen
// under it) gets every refresh.
constexpr double MIN_PRESENT_GAP_MS = 1000.0 / 60;
constexpr double ANIMATION_PRESENT_GAP_MS = 1000.0 / 30;
constexpr double POINTER_PACE_MS = 500;  // how long a pointer's move or a finger keeps the full pace
constexpr double CATCH_UP_MS = 250;

struct web_state {
    bool open = false;
    int canvas_w = 0, canvas_h = 0;
    std::vector<uint32_t> pixels;  // the canvas's backing store, as ImageData lays it out
    picture_presenter presenter;   // what the canvas shows, drawn again where it changed
    bool pending = false;
    bool pumping = false;  // the page's events are being handled: no sleeping now
    double next_present = 0;
    double last_pointer = -1e9;
    double last_sync = 0, last_yield = 0;
    double start = 0;
};

web_state web;

double real_ms() { return emscripten_get_now() - web.start; }

// ImageData's bytes are R, G, B, A: as a little-endian word, 0xAABBGGRR.
uint32_t canvas_colour(uint32_t rgb) {
    return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Puts the changed rectangles of the picture on the canvas.
void show_changes() {
    int w = 0, h = 0;
    web_canvas_size(&w, &h);
    if (w <= 0 || h <= 0) return;
    if (w != web.canvas_w || h != web.canvas_h) {
        web.canvas_w = w;
        web.canvas_h = h;
        web.pixels.assign(static_cast<size_t>(w) * h, 0xFF000000u);
    }
    auto map = [](uint32_t rgb, const void*) { return canvas_colour(rgb); };
    touch_set_output(w, h, web_pixel_ratio());
    if (!web.presenter.prepare(surface_current(), w, h, map, nullptr, pointer_overlay_now(), &touch_overlay())) return;
    for (const pixel_rect& r : web.presenter.draw(web.pixels.data(), w, 0xFF000000u))
        web_put_pixels(web.pixels.data(), w, h, r.x, r.y, r.w, r.h);
}

void present() {
    if (!web.open) return;
    double now = real_ms();
    if (now < web.next_present) {
        web.pending = true;
        return;
    }
    web.pending = false;
    show_changes();
    web.next_present = now + (now - web.last_pointer < POINTER_PACE_MS ? MIN_PRESENT_GAP_MS : ANIMATION_PRESENT_GAP_MS);
}

// Hands the page back to the browser until real time reaches until_ms, or
// for one turn of its event loop; its events run meanwhile.
void sleep_until(double until_ms) {
    if (web.pumping) return;  // a pointer handler drawing: the page waits for it
    double left = until_ms - real_ms();
    if (web.pending) left = std::min(left, web.next_present - real_ms());
    left = std::min(left, touch_wake_in_ms(real_ms()));
    web_sleep(static_cast<unsigned>(std::clamp(std::ceil(left), 0.0, 1000.0)));
    web.last_yield = real_ms();
    web.pumping = true;
    web_take_events();
    web.pumping = false;
    if (touch_tick(real_ms())) web.pending = true;
    if (touch_deliver()) web.pending = web.pending || pointer_visible();
    if (web.pending && real_ms() >= web.next_present) present();
    honour_termination();
}

const char* open_window() {
    web.start = emscripten_get_now() - clock_now_ms();
    web_page_open();
    web.open = true;
    return nullptr;
}

void after_work() {
    double now = clock_now_ms();
    if (now - web.last_sync < 1.0) return;  // most drawing calls stop here
    web.last_sync = now;
    honour_termination();
    if (!web.open || web.pumping) return;
    double real = real_ms();
    if (real - now > CATCH_UP_MS) clock_advance_to(real - CATCH_UP_MS);  // a slow machine
    if (clock_now_ms() - real > FRAME_MS) {
        present();
        while (real_ms() < clock_now_ms()) sleep_until(clock_now_ms());
    } else {
        if (real >= web.next_present) present();
        if (real - web.last_yield >= YIELD_EVERY_MS) sleep_until(0);
    }
}

const real_time_host page_time = {
    real_ms,
    sleep_until,
    present,
    [] { sleep_until(real_ms() + (web.pending ? 0 : 1000)); },
};

void pass_time(double ms) {
    if (!web.open || web.pumping) {
        clock_advance_to(clock_now_ms() + ms);
        return;
    }
    real_time_pass(page_time, ms);
}

void wait_for_key() {
    if (!web.open || web.pumping) return;  // no handler of the page's events waits for a key
    real_time_wait_for_key(page_time);
}

void poll() {
    if (!web.open) return;
    if (real_ms() - web.last_yield >= YIELD_EVERY_MS) sleep_until(0);
}

void close() {
    if (!web.open) return;
    web.presenter.repaint();
    web.next_present = 0;
    show_changes();
    web.open = false;
}

// At once, whatever the refresh's pace: a picture kept of the canvas must be
// the picture as it stands, not the one a refresh ago.
void present_now() {
    web.next_present = 0;
    present();
}

// A page has no signals to wake it for.
void wake() {}

const backend the_backend = {open_window, after_work, pass_time, wait_for_key,     poll,
                             present_now, close,      wake,      web_audio_output, false};

// A canvas position (in its backing store's pixels) in the mode's pixels.
void to_mode_pixels(int cx, int cy, int* x, int* y) {
    const pixel_rect picture = letterbox_4_3(std::max(web.canvas_w, 1), std::max(web.canvas_h, 1));
    surface_view view = surface_current();
    int mw = view.width > 0 ? view.width : 640, mh = view.height > 0 ? view.height : 350;
    *x = std::clamp(static_cast<int>(std::floor(static_cast<double>(cx - picture.x) * mw / std::max(picture.w, 1))), 0,
                    mw - 1);
    *y = std::clamp(static_cast<int>(std::floor(static_cast<double>(cy - picture.y) * mh / std::max(picture.h, 1))), 0,
                    mh - 1);
}

}  // namespace

const backend& web_backend() { return the_backend; }

// What the page's queued events call, from web_take_events.
extern "C" {

EMSCRIPTEN_KEEPALIVE int web_key_down(const char* code, const char* key, int shift, int ctrl, int alt, int altgr) {
    if (!web.open) return 0;
    switch (queue_browser_key(code, key, {shift != 0, ctrl != 0, alt != 0, altgr != 0})) {
    case browser_key::none: return 0;
    case browser_key::queued: return 1;
    case browser_key::toggle_fullscreen: web_toggle_fullscreen(); return 1;
    case browser_key::ctrl_break: ctrl_break_noticed(); return 1;
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE void web_pointer(int cx, int cy, int button, int down) {
    if (!web.open) return;
    web.last_pointer = real_ms();
    int x, y;
    to_mode_pixels(cx, cy, &x, &y);
    pointer_move(x, y);
    if (button == 1)
        pointer_button(POINTER_LEFT, down != 0);
    else if (button == 2)
        pointer_button(POINTER_RIGHT, down != 0);
    else if (button == 3)
        pointer_button(POINTER_MIDDLE, down != 0);
    if (pointer_visible()) web.pending = true;
}

// A finger on the canvas (in its backing store's pixels): phase 0 down,
// 1 moved, 2 up, 3 taken by the browser.
EMSCRIPTEN_KEEPALIVE void web_touch(double finger, int phase, int cx, int cy) {
    if (!web.open) return;
    static constexpr touch_phase phases[] = {touch_phase::down, touch_phase::move, touch_phase::up,
                                             touch_phase::cancel};
    web.last_pointer = real_ms();
    touch_finger(static_cast<long long>(finger), phases[std::clamp(phase, 0, 3)], cx, cy, real_ms());
    web.pending = true;
}

// Where the touch control sending key is drawn (x, y, w, h in the canvas's
// pixels), for the page's tests; null when none shows.
EMSCRIPTEN_KEEPALIVE const int* web_touch_control(int key) {
    static int rect[4];
    for (const touch_control& c : touch_controls())
        if (c.key == key) {
            rect[0] = c.r.x;
            rect[1] = c.r.y;
            rect[2] = c.r.w;
            rect[3] = c.r.h;
            return rect;
        }
    return nullptr;
}

// What the screen showing waits for, as touch_wait numbers it: for the tests.
EMSCRIPTEN_KEEPALIVE int web_touch_wait() { return static_cast<int>(touch_current_wait()); }

// The canvas changed size (or was uncovered): drawn whole again.
EMSCRIPTEN_KEEPALIVE void web_resized() {
    web.presenter.repaint();
    web.pending = true;
    web.next_present = 0;
}

// The page was hidden for ms, and the program held in its sleep meanwhile:
// that time did not pass for it, so it goes on where it was.
EMSCRIPTEN_KEEPALIVE void web_paused(double ms) {
    if (ms > 0) web.start += ms;
}

// The page is being closed.
EMSCRIPTEN_KEEPALIVE void web_close() { request_termination(); }

}  // extern "C"
