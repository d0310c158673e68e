// Drawing costs of the surface. The kaleidoscope draws millions of small
// primitives, and a full-screen bar should cost little more than clearing
// the same bytes with memset: the run ends with that ratio (budget 3).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/surface/gfx.h"
#include "platform/surface/surface.h"

namespace {

// Each drawing benchmark opens the same EGA surface here, sets its style before the timed loop,
// repeats one gfx call and closes the surface again. The memset benchmark needs no surface and
// serves as the yardstick for the bar. ratio_reporter picks those two times out of the results as
// they are printed, and main divides them once all runs are over.
void open_ega() {
    surface_set_adapter(GFX_VGA, -1);
    gfx_open(GFX_EGA, 1, "");
}

void BM_MemsetFullScreen(benchmark::State& state) {
    // One byte for each pixel, 224000 in all, to match what the bar covers.
    std::vector<uint8_t> bytes(640 * 350);
    int c = 0;
    for (auto _ : state) {
        // The value steps through 0 to 15 and wraps (16 & 15 is 0), so successive passes write
        // different bytes.
        std::memset(bytes.data(), ++c & 15, bytes.size());
        benchmark::DoNotOptimize(bytes.data());
        // Makes the compiler treat memory as read here, so the writes can't be dropped as unused.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 350);
}
BENCHMARK(BM_MemsetFullScreen);

void BM_BarFullScreen(benchmark::State& state) {
    open_ega();
    int c = 0;
    for (auto _ : state) {
        gfx_set_fill(1, static_cast<int16_t>(++c & 15));
        gfx_bar(0, 0, 639, 349);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 350);
    gfx_close();
}
BENCHMARK(BM_BarFullScreen);

void BM_Line300(benchmark::State& state) {
    open_ega();
    for (auto _ : state) {
        gfx_line(10, 20, 309, 120);
        benchmark::ClobberMemory();
    }
    gfx_close();
}
BENCHMARK(BM_Line300);

void BM_FillEllipse33x30(benchmark::State& state) {
    open_ega();
    // Set once outside the loop, so that only the ellipse is timed.
    gfx_set_fill(1, 12);
    for (auto _ : state) {
        gfx_fill_ellipse(320, 175, 33, 30);
        benchmark::ClobberMemory();
    }
    gfx_close();
}
BENCHMARK(BM_FillEllipse33x30);

void BM_BitmapCharSize7(benchmark::State& state) {
    open_ega();
    gfx_set_text_style(0, 0, 7);
    for (auto _ : state) {
        gfx_text_xy(100, 100, "8");
        benchmark::ClobberMemory();
    }
    gfx_close();
}
BENCHMARK(BM_BitmapCharSize7);

void BM_StrokedCharSize7(benchmark::State& state) {
    open_ega();
    // Only the first argument differs from the bitmap case, so the two times compare the fonts at
    // one size.
    gfx_set_text_style(1, 0, 7);
    for (auto _ : state) {
        gfx_text_xy(100, 100, "8");
        benchmark::ClobberMemory();
    }
    gfx_close();
}
BENCHMARK(BM_StrokedCharSize7);

// Keeps the times of the bar and of memset to report their ratio.
class ratio_reporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, which keeps escape codes out of redirected output.
    ratio_reporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    // Zero means that the benchmark has not run.
    double memset_ns = 0, bar_ns = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            std::string name = r.benchmark_name();
            // The exact name leaves out aggregates such as a mean, whose names carry a suffix;
            // with repetitions the last run's time stays.
            if (name == "BM_MemsetFullScreen") memset_ns = r.GetAdjustedRealTime();
            if (name == "BM_BarFullScreen") bar_ns = r.GetAdjustedRealTime();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A filter may leave out either benchmark; then there is no ratio to print, and no division by
    // zero.
    if (reporter.memset_ns > 0 && reporter.bar_ns > 0)
        std::printf("full-screen bar / memset of the same bytes: %.2f (budget 3)\n",
                    reporter.bar_ns / reporter.memset_ns);
    benchmark::Shutdown();
    return 0;
}
