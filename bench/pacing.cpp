// The pacing in a real window, full screen on a private X server without a
// graphics card: drawing that costs 8 s on the emulated period machine takes
// 8 s of real time, within 3% at 1280 x 1024 and within 5% at 3840 x 2160,
// however long the window takes to show each picture. Each run draws in a
// process of its own, so runs and repetitions start alike.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "idle_xvfb.h"
#include "platform/run/clock.h"
#include "platform/run/runtime.h"
#include "platform/start/start.h"
#include "platform/surface/gfx.h"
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

struct result {
    double emulated_ms = 0, real_ms = 0;
    int status = 1;  // 0 drawn, 1 no window
};

// In the child: opens the window, draws scenes worth 8 emulated seconds.
result draw_in_window() {
    result r;
    gfx_open(GFX_EGA, 1, "");
    surface_set_work_kind_hook(count_cost);
    draw_scene(1);
    const double scene_ms = counted;
    const int scenes = static_cast<int>(std::ceil(8000 / scene_ms));
    gfx_close();
    const char* args[] = {"bench_pacing", "--no-sound", nullptr};
    if (platform_start(2, const_cast<char**>(args)) >= 0 || platform_open_window() != nullptr) return r;
    gfx_open(GFX_EGA, 1, "");
    draw_scene(1);  // the window's first pictures, before the clock is watched
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < scenes; ++i) draw_scene(1 + i % 14);
    r.real_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    r.emulated_ms = scene_ms * scenes;
    r.status = 0;
    platform_finish(0);
    return r;
}

void paced_drawing(benchmark::State& state, const char* screen, double tolerance) {
    private_display display;
    if (!display.start(screen)) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            setenv("DISPLAY", display.name.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            result r = draw_in_window();
            if (write(fds[1], &r, sizeof r) != sizeof r) _exit(2);
            _exit(0);
        }
        close(fds[1]);
        result r;
        bool got = read(fds[0], &r, sizeof r) == sizeof r;
        close(fds[0]);
        waitpid(pid, nullptr, 0);
        if (!got || r.status != 0) {
            state.SkipWithError("no window");
            return;
        }
        double ratio = r.real_ms / r.emulated_ms;
        state.counters["emulated_s"] = r.emulated_ms / 1000;
        state.counters["real_s"] = r.real_ms / 1000;
        state.counters["real_per_emulated"] = ratio;
        state.counters["tolerance"] = tolerance;
        if (std::fabs(ratio - 1) > tolerance) {
            // A failed run shows no counters: the figure, then.
            std::fprintf(stderr, "%s: real_per_emulated=%.4f\n", screen, ratio);
            state.SkipWithError("real time off the emulated time by more than the tolerance");
        }
    }
}

void BM_PacedDrawing1280x1024(benchmark::State& state) { paced_drawing(state, "1280x1024", 0.03); }
void BM_PacedDrawing3840x2160(benchmark::State& state) { paced_drawing(state, "3840x2160", 0.05); }

}  // namespace

BENCHMARK(BM_PacedDrawing1280x1024)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_PacedDrawing3840x2160)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
