// The pacing in a real window: drawing that costs 5 s on the emulated
// period machine takes 5 s of real time, within 5%.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "idle_xvfb.h"
#include "platform/clock.h"
#include "platform/surface/gfx.h"
#include "platform/runtime.h"
#include "platform/surface/surface.h"

namespace {

double counted = 0;
void count_cost(int kind, int pixels) { counted += drawing_cost_ms(kind, pixels); }

// One scene: the ray backdrop in a colour, then the keyboard banger's squares.
void draw_scene(int colour) {
    const int mx = 639, my = 349, cx = 319, cy = 174;
    gfx_set_viewport(0, 0, mx, my, 1);
    gfx_clear_viewport();
    gfx_set_color(static_cast<int16_t>(colour));
    for (int t = 0; t < mx; t += 3) gfx_line(static_cast<int16_t>(t), 0, cx, cy);
    for (int t = 0; t < my; t += 2) gfx_line(mx, static_cast<int16_t>(t), cx, cy);
    for (int t = mx; t > 1; t -= 3) gfx_line(static_cast<int16_t>(t), my, cx, cy);
    for (int t = my; t > 1; t -= 2) gfx_line(1, static_cast<int16_t>(t), cx, cy);
    gfx_set_color(static_cast<int16_t>(15 - colour));
    for (double t = 1.0; t < my; t += 1.5) {
        int d = static_cast<int>(t);
        gfx_rectangle(static_cast<int16_t>(cx + d), static_cast<int16_t>(cy + d), static_cast<int16_t>(cx - d),
                      static_cast<int16_t>(cy - d));
    }
}

void BM_PacedDrawingInAWindow(benchmark::State& state) {
    private_display display;
    if (!display.start()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    setenv("DISPLAY", display.name.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // What one scene costs on the emulated machine.
    gfx_open(GFX_EGA, 1, "");
    surface_set_work_kind_hook(count_cost);
    draw_scene(1);
    double scene_ms = counted;
    int scenes = static_cast<int>(std::ceil(5000 / scene_ms));

    const char* args[] = {"bench_pacing", "--window", "--no-sound", nullptr};
    if (platform_start(3, const_cast<char**>(args)) >= 0 || platform_open_window() != nullptr) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < scenes; ++i) draw_scene(1 + i % 14);
        double real_ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        double emulated_ms = scene_ms * scenes;
        double ratio = real_ms / emulated_ms;
        state.counters["emulated_s"] = emulated_ms / 1000;
        state.counters["real_s"] = real_ms / 1000;
        state.counters["real_per_emulated"] = ratio;
        if (std::fabs(ratio - 1) > 0.05) state.SkipWithError("real time off the emulated time by more than 5%");
    }
    gfx_close();
    platform_finish(0);
}

}  // namespace

BENCHMARK(BM_PacedDrawingInAWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
