// The voice studio: finishing the longest take (10 s from a 48 kHz microphone:
// rate conversion, the cut, the loudness) must take under 100 ms, so that the
// take is ready to hear as soon as Stop is pressed; and the studio waiting for
// the parent in a real window must use under 1% of one core over 10 s.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>

#include "idle_xvfb.h"
#include "proc_stats.h"
#include "studio/studio_take.h"

namespace {

// Two benchmarks look at the studio from opposite ends: one calls finish_take in this process on a
// made-up recording, the other runs the whole program as a child on a private X display and reads
// its CPU ticks from outside. The first only shows its budget as a counter, while the second fails
// its run once the limit is reached. The child, its display and its scratch directory are set up
// and taken down inside the second.
void BM_FinishLongestTake(benchmark::State& state) {
    const int rate = 48000;
    std::vector<int16_t> raw(static_cast<size_t>(rate) * studio_longest_take_seconds);
    for (size_t i = 0; i < raw.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Quiet before 0.5 s and from 9.0 s on gives the cut two ends to find; between them the
        // 220 Hz tone peaks near 0.3 * 32767 = 9830.
        const double voiced = (t > 0.5 && t < 9.0) ? 0.3 : 0.0;
        raw[i] = static_cast<int16_t>(std::lround(32767 * voiced * std::sin(2 * std::numbers::pi * 220 * t)));
    }
    for (auto _ : state) {
        studio_take take = finish_take(raw, rate);
        benchmark::DoNotOptimize(take.samples.data());
    }
    state.counters["budget_ms"] = 100;
}

void BM_IdleStudio(benchmark::State& state) {
    private_display display;
    if (!display.start()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char dir_pattern[] = "/tmp/voxamelo-studio-idle-XXXXXX";
    const std::string dir = mkdtemp(dir_pattern);
    const std::string trace = dir + "/trace";
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", display.name.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            const int null_fd = open("/dev/null", O_WRONLY);
            if (null_fd >= 0) dup2(null_fd, 1);
            const char* args[] = {VOX_BINARY,  "--voice-studio", "--window",    "--data-dir",
                                  dir.c_str(), "--trace",        trace.c_str(), nullptr};
            execv(VOX_BINARY, const_cast<char* const*>(args));
            // Reached only if execv fails; _exit keeps the forked copy from running the parent's
            // exit handlers.
            _exit(127);
        }
        // Three seconds let start-up work pass, so that only waiting is measured.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const long before = cpu_ticks(pid);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const long after = cpu_ticks(pid);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        if (before < 0 || after < 0) {
            state.SkipWithError("the studio was not running");
            break;
        }
        // Ticks become seconds of CPU, then a share of the time really slept: at 100 ticks a
        // second, 5 ticks over 10 s are 0.5%.
        const double percent =
            100.0 * static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
        state.counters["cpu_percent"] = percent;
        state.counters["budget_percent"] = 1.0;
        if (percent >= 1.0) state.SkipWithError("over the 1% budget");
    }
    std::remove(trace.c_str());
    rmdir(dir.c_str());
}

}  // namespace

BENCHMARK(BM_FinishLongestTake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleStudio)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
