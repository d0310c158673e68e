// CPU the program uses while it waits in the menu for a key, in a real
// window: budget under 1% of one core over 10 s.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "idle_xvfb.h"
#include "proc_stats.h"

namespace {

// Runs the real program in a child process on a private X server and reads that child's CPU ticks
// on either side of a ten second sleep. The display's destructor stops the server on every return.
void idle_in_menu(benchmark::State& state, bool sound) {
    private_display display;
    if (!display.start()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    char dir_pattern[] = "/tmp/voxamelo-idle-XXXXXX";
    std::string dir = mkdtemp(dir_pattern);
    std::string trace = dir + "/trace";
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", display.name.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            int null_fd = open("/dev/null", O_WRONLY);
            if (null_fd >= 0) dup2(null_fd, 1);
            // Without sound the list has one more option; with sound its place holds a null, which
            // ends the list there for execv.
            const char* args[] = {VOX_BINARY,
                                  "--window",
                                  "--data-dir",
                                  dir.c_str(),
                                  "--trace",
                                  trace.c_str(),
                                  sound ? nullptr : "--no-sound",
                                  nullptr};
            execv(VOX_BINARY, const_cast<char* const*>(args));
            // Reached only when execv fails; _exit leaves without running the exit handlers copied
            // from the benchmark.
            _exit(127);
        }
        // The greeting is said, then the menu waits for a key.
        for (int i = 0; i < 200 && !file_has(trace, "voice welcome.voc"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The wait above gives up after about 20 s. This extra second keeps work just after the
        // trace line out of the figure.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        long before = cpu_ticks(pid);
        auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        // Read before the kill and waitpid, since a reaped process has no /proc entry and
        // cpu_ticks would give -1.
        long after = cpu_ticks(pid);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        if (before < 0 || after < 0) {
            state.SkipWithError("the program was not running");
            break;
        }
        // With 100 ticks a second, 5 ticks over 10 s give 100 * 5 / 100 / 10 = 0.5 percent; 10
        // ticks reach the budget and fail.
        double percent =
            100.0 * static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
        state.counters["cpu_percent"] = percent;
        state.counters["budget_percent"] = 1.0;
        if (percent >= 1.0) state.SkipWithError("over the 1% budget");
    }
    std::remove(trace.c_str());
    rmdir(dir.c_str());
}

void BM_IdleMenuWithSound(benchmark::State& state) { idle_in_menu(state, true); }
void BM_IdleMenuNoSound(benchmark::State& state) { idle_in_menu(state, false); }

}  // namespace

// One iteration, as each takes over ten seconds; real time, because this process mostly sleeps.
BENCHMARK(BM_IdleMenuWithSound)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_IdleMenuNoSound)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
