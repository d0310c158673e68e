// The real work behind one kaleidoscope of each kind, at full speed, against
// the emulated time it is shown for. The emulated time is what a child sees;
// the CPU time is what it costs the machine, and should stay a small fraction
// of it (the "cpu_share" counter).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/run/clock.h"
#include "platform/run/options.h"
#include "platform/surface/gfx.h"
#include "platform/surface/surface.h"
#include "rewards/rewards.h"
#include "state/program_state.h"

namespace {

size_t served = 0;  // draws handed out so far in this process

// One kaleidoscope of the kind, 30 figures (200 for the pixel kinds), walking pattern 0.
std::vector<int> kaleidoscope_draws(int kind) {
    std::vector<int> d = {kind == 10 ? 32767 : (kind - 1) * 32767 / 9 + 1, 0, 0};
    const int figures = kind == 1 || kind == 9 ? 200 : 30;
    for (int f = 0; f < figures; ++f)
        d.insert(d.end(), {(f * 7919) % 32768, (f * 104729) % 32768, (f * 1299709) % 32768});
    return d;
}

void BM_Kaleidoscope(benchmark::State& bench) {
    const int kind = static_cast<int>(bench.range(0));
    surface_set_adapter(GFX_VGA, -1);
    gfx_open(GFX_EGA, 1, "");
    state.graph_driver = GFX_EGA;
    state.max_x = gfx_max_x();
    state.max_y = gfx_max_y();
    state.center_x = static_cast<int16_t>(state.max_x / 2);
    state.center_y = static_cast<int16_t>(state.max_y / 2);
    clock_start_pacing(1.0);  // headless: the emulated clock only moves

    const std::vector<int> one = kaleidoscope_draws(kind);
    run_options o = options();
    o.draws.assign(served, 0);
    for (int i = 0; i < 8; ++i) o.draws.insert(o.draws.end(), one.begin(), one.end());
    set_options(o);

    double emulated = 0, cpu = 0;
    for (auto _ : bench) {
        const double before = clock_now_ms();
        const auto start = std::chrono::steady_clock::now();
        kaleidoscope();
        cpu += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        emulated += clock_now_ms() - before;
        served += one.size();
    }
    bench.counters["emulated_ms"] = emulated / static_cast<double>(bench.iterations());
    bench.counters["cpu_share"] = cpu / emulated;
}
BENCHMARK(BM_Kaleidoscope)->DenseRange(1, 10)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
