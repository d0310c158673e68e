// The emulated clock: drawing costs what it cost on a period PC, so the
// animations run at their old pace, and waits let their time pass.
#include "platform/clock.h"

#include "platform/backend.h"
#include "platform/script_player.h"
#include "platform/surface.h"

namespace {

// What the work costs on the machine we emulate, at --speed 1.
struct cost_table {
    double per_call_ms;    // every drawing call, whatever it draws
    double per_pixel_ms;   // every pixel a call wrote
    double per_poll_ms;    // every look at the keyboard
};

// Calibrated so that the ray backdrop (775 lines, about 200,000 pixels)
// takes about 0.4 s.
constexpr cost_table costs = {
    0.02,     // 20 us a call
    0.0019,   // 1.9 us a pixel: about half a million pixels a second
    0.02,     // 20 us a poll
};

double g_now = 0;
double g_speed = 1;

void charge_drawing(int pixels) { clock_charge(drawing_cost_ms(pixels) / g_speed); }

}  // namespace

double drawing_cost_ms(int pixels) { return costs.per_call_ms + costs.per_pixel_ms * (pixels > 0 ? pixels : 0); }

double clock_now_ms() { return g_now; }

void clock_advance_to(double t) {
    if (t > g_now) g_now = t;
}

void clock_charge(double ms) {
    g_now += ms;
    script_after_work(g_now);
    active_backend().after_work();
}

void clock_charge_poll() { clock_charge(costs.per_poll_ms / g_speed); }

void clock_wait(double ms) {
    if (ms > 0) active_backend().pass_time(ms);
    script_busy(g_now);
}

void clock_start_pacing(double speed) {
    g_speed = speed > 0 ? speed : 1;
    surface_set_work_hook(charge_drawing);
}

bool platform_headless() { return &active_backend() == &headless_backend(); }
