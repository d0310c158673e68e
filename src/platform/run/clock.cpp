// The emulated clock: drawing costs what it cost on a period PC, so the
// animations run at their old pace, and waits let their time pass.
#include "platform/run/clock.h"

#include "platform/backends/backend.h"
#include "platform/run/runtime.h"
#include "platform/surface/surface.h"

namespace {

// What the work costs on the machine we emulate (a 286 with an EGA card and
// the period's graphics library), at --speed 1, in ms.
struct drawing_cost {
    double per_call;
    double per_pixel;  // each pixel the call wrote
};

constexpr drawing_cost costs[WORK_KINDS] = {
    // Lines: the ray backdrop (775 lines, 185,000 pixels in the activity
    // frame) takes 0.39 s.
    {0.020, 0.00205},
    // Rectangle outlines, plotted a pixel at a time through all four planes:
    // 230 nested full-height outlines (349,000 pixels) take 1.50 s.
    {0.050, 0.00426},
    // Bars: the adapter fills eight pixels a byte; a full screen takes 45 ms.
    {0.050, 0.0002},
    // Clearing the viewport, likewise: 45 ms for the whole screen.
    {0.050, 0.0002},
    // Filled ellipses go through the library's polygon fill: one of 33 x 30
    // (3,200 pixels) takes 2.5 ms.
    {0.200, 0.0007},
    // Text, glyph pixel by glyph pixel: a menu label at size 2 (2,200
    // pixels) takes 2.3 ms.
    {0.050, 0.0010},
    // One pixel, all of it call overhead.
    {0.015, 0.0},
    // Saving and putting back screen rectangles, a byte copy per pixel.
    {0.050, 0.0003},
};

// A look at the keyboard through the BIOS.
constexpr double poll_cost_ms = 0.020;

double g_now = 0;
double g_speed = 1;

void charge_drawing(int kind, int pixels) { clock_charge(drawing_cost_ms(kind, pixels) / g_speed); }

}  // namespace

double drawing_cost_ms(int kind, int pixels) {
    const drawing_cost& c = costs[kind >= 0 && kind < WORK_KINDS ? kind : WORK_LINE];
    return c.per_call + c.per_pixel * (pixels > 0 ? pixels : 0);
}

double clock_now_ms() { return g_now; }

void clock_advance_to(double t) {
    if (t > g_now) g_now = t;
}

void clock_charge(double ms) {
    g_now += ms;
    if (the_run_hooks().script_after_work) the_run_hooks().script_after_work(g_now);
    active_backend().after_work();
}

void clock_charge_poll() { clock_charge(poll_cost_ms / g_speed); }

void clock_wait(double ms) {
    if (ms > 0) active_backend().pass_time(ms);
    if (the_run_hooks().script_busy) the_run_hooks().script_busy(g_now);
}

void clock_start_pacing(double speed) {
    g_speed = speed > 0 ? speed : 1;
    surface_set_work_kind_hook(charge_drawing);
}

bool platform_headless() { return active_backend().headless; }
