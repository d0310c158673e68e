/*
 * Gives tests a bounds-checked look at the framebuffer, a count of the waiting keys, and a counter
 * placed in front of the surface's work hook. While a counter is set, it hears of a charge first
 * and the hook found at installation is called after it.
 */
#include "support/platform_probe.h"

#include <cstddef>
#include <vector>

#include "platform/input/key_queue.h"
#include "platform/surface/surface.h"

int surface_pixel(int x, int y) {
    const surface_view view = surface_current();
    if (!view.pixels || x < 0 || y < 0 || x >= view.width || y >= view.height) return -1;
    return view.pixels[static_cast<size_t>(y) * view.width + x];
}

namespace {

// Takes every waiting key out, as the program would read them.
std::vector<queued_key> take_all() {
    std::vector<queued_key> keys;
    for (queued_key k{}; key_queue_pop(&k);) keys.push_back(k);
    return keys;
}

drawing_work_counter g_counter = nullptr;
surface_work_kind_hook g_clock_hook = nullptr;

void count_then_charge(int kind, int pixels) {
    if (g_counter) g_counter(pixels);
    if (g_clock_hook) g_clock_hook(kind, pixels);
}

}  // namespace

int key_queue_count() {
    const std::vector<queued_key> keys = take_all();
    // Pushed back in the order taken, so the keys are read in the same sequence afterwards.
    for (const queued_key& k : keys) key_queue_push(k.code, k.scan, k.typed);
    return static_cast<int>(keys.size());
}

void key_queue_clear() { take_all(); }

void count_drawing_work(drawing_work_counter counter) {
    // Changing from one counter to another leaves the hook alone: hooking again would save
    // count_then_charge as its own successor, and it would call itself without end.
    if (counter && !g_counter)
        g_clock_hook = surface_set_work_kind_hook(count_then_charge);
    else if (!counter && g_counter)
        surface_set_work_kind_hook(g_clock_hook);
    g_counter = counter;
}
