// CPU the program uses while it waits in the menu for a key, in a real
// window, over 10 s once the greeting has been quiet 10 s: without sound
// (budget 1 % of one core), and with sound going to a private sound server,
// the program and the server together (budget 0.2 %: nothing to hear, so
// neither should be working). The server's share and the program's are
// shown apart, and whether SDL's audio thread was still running.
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
#include "private_sound.h"
#include "proc_stats.h"

namespace {

double percent_of_core(long ticks, double seconds) {
    return 100.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
}

void idle_in_menu(benchmark::State& state, bool sound) {
    private_display display;
    if (!display.start()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    private_sound server;
    if (sound && !server.start()) {
        state.SkipWithError("the sound server did not start");
        return;
    }
    char dir_pattern[] = "/tmp/voxamelo-idle-XXXXXX";
    std::string dir = mkdtemp(dir_pattern);
    std::string trace = dir + "/trace";
    const double budget = sound ? 0.2 : 1.0;
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", display.name.c_str(), 1);
            if (sound) {
                setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
                setenv("PULSE_SERVER", ("unix:" + server.socket).c_str(), 1);
            }
            int null_fd = open("/dev/null", O_WRONLY);
            if (null_fd >= 0) {
                dup2(null_fd, 1);
                dup2(null_fd, 2);
            }
            const char* args[] = {VOX_BINARY,
                                  "--window",
                                  "--data-dir",
                                  dir.c_str(),
                                  "--trace",
                                  trace.c_str(),
                                  sound ? nullptr : "--no-sound",
                                  nullptr};
            execv(VOX_BINARY, const_cast<char* const*>(args));
            _exit(127);
        }
        // The greeting is said, then the menu waits for a key: the device
        // sleeps a few seconds after it, and the server's sink a few more.
        for (int i = 0; i < 200 && !file_has(trace, "voice welcome.voc"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::this_thread::sleep_for(std::chrono::seconds(12));
        const long before = cpu_ticks(pid);
        const long server_before = sound ? cpu_ticks(server.pid) : 0;
        auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const long after = cpu_ticks(pid);
        const long server_after = sound ? cpu_ticks(server.pid) : 0;
        const int audio_threads = threads_named(pid, "SDLAudio");
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        if (before < 0 || after < 0 || server_before < 0 || server_after < 0) {
            state.SkipWithError("the program or its sound server was not running");
            break;
        }
        const double program = percent_of_core(after - before, seconds);
        const double server_share = percent_of_core(server_after - server_before, seconds);
        state.counters["cpu_percent"] = program + server_share;
        state.counters["program_percent"] = program;
        if (sound) {
            state.counters["server_percent"] = server_share;
            state.counters["audio_threads"] = audio_threads;
        }
        state.counters["budget_percent"] = budget;
        if (program + server_share > budget) {
            std::fprintf(stderr, "idle: program %.2f %% server %.2f %% audio threads %d\n", program, server_share,
                         audio_threads);
            state.SkipWithError("over the budget");
        }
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
