// The program in a real window as a child uses it, in a private X server
// without a graphics card: the CPU of a core it takes while animating (the
// keyboard banger, the kaleidoscope, the drawing board under a stream of
// pointer moves) at 1280 x 1024 (budget 15%) and 3840 x 2160 (40%), while
// waiting in the menu (0.3%), its resident memory (40 MB at 1280 x 1024) and the time from
// launch to its first pixels (200 ms). The X server's own CPU is shown
// beside the program's. With VOX_BENCH_BASELINE naming another build of the
// program, the same runs for it too, side by side (budgets not enforced).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "idle_xvfb.h"
#include "proc_stats.h"

namespace {

using namespace std::chrono_literals;

struct scenario {
    const char* name;
    std::string keys;    // empty: no script, the program waits for a real key
    const char* marker;  // the trace line after which the busy part has begun
    std::chrono::milliseconds settle, measure;
    double budget_percent;
};

std::string banger_keys(int keys, int gap_ms) {
    std::string s = "1<after 2500>";
    for (int i = 0; i < keys; ++i)
        s += std::string(1, static_cast<char>('a' + i)) + "<after " + std::to_string(gap_ms) + ">";
    return s + "<after 60000><quit>";
}

// The pen down on the drawing board, then a pointer move every 16 ms for
// twelve seconds, round and round a large circle-ish path.
std::string draw_keys() {
    std::string s = "8<after 4500><move 320 100><ldown>";
    for (int i = 0; i < 750; ++i) {
        int phase = i % 200;
        int x = phase < 100 ? 120 + phase * 4 : 520 - (phase - 100) * 4;
        int y = 60 + (i * 7) % 230;
        s += "<after 16><move " + std::to_string(x) + " " + std::to_string(y) + ">";
    }
    return s + "<lup><after 60000><quit>";
}

const std::vector<scenario>& scenarios() {
    static const std::vector<scenario> all = {
        // Keys faster than the animation: it never stops (keys pressed
        // during it are taken, as the child's banging is).
        {"banger", banger_keys(8, 500), "voice 1.", 300ms, 5000ms, 15},
        // The ninth digit said brings the kaleidoscope, for some nine seconds.
        {"kaleidoscope", banger_keys(9, 3000), "voice 9.", 600ms, 6000ms, 15},
        {"easy_draw", draw_keys(), "key 56", 5000ms, 8000ms, 15},
        {"idle_menu", "", "voice welcome.voc", 1500ms, 10000ms, 0.3},
    };
    return all;
}

// One X server per screen size, kept for the whole run (-noreset) and
// ended with it.
private_display* display_for(const std::string& screen) {
    static std::vector<std::pair<std::string, std::unique_ptr<private_display>>> servers;
    for (auto& [size, d] : servers)
        if (size == screen) return d.get();
    auto d = std::make_unique<private_display>();
    if (!d->start(screen.c_str())) return nullptr;
    servers.emplace_back(screen, std::move(d));
    return servers.back().second.get();
}

struct child {
    pid_t pid = -1;
    std::string dir, trace;
};

child launch(const std::string& binary, const std::string& display, const std::vector<std::string>& extra) {
    child c;
    char pattern[] = "/tmp/voxamelo-window-bench-XXXXXX";
    c.dir = mkdtemp(pattern);
    c.trace = c.dir + "/trace";
    std::vector<std::string> args = {binary, "--no-sound", "--data-dir", c.dir, "--trace", c.trace};
    args.insert(args.end(), extra.begin(), extra.end());
    c.pid = fork();
    if (c.pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0) {
            dup2(null_fd, 1);
            dup2(null_fd, 2);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return c;
}

void end(child& c) {
    if (c.pid > 0) {
        kill(c.pid, SIGTERM);
        for (int i = 0; i < 50 && waitpid(c.pid, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(100ms);
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
    }
    std::string rm = "rm -rf '" + c.dir + "'";
    if (std::system(rm.c_str()) != 0) {
    }
}

void run_scenario(benchmark::State& state, const std::string& binary, const scenario& sc, const std::string& screen,
                  double budget, bool enforce) {
    private_display* display = display_for(screen);
    if (!display) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    for (auto _ : state) {
        std::vector<std::string> extra;
        if (!sc.keys.empty()) extra = {"--keys", sc.keys};
        child c = launch(binary, display->name, extra);
        bool began = false;
        for (int i = 0; i < 1200 && !(began = file_has(c.trace, sc.marker)); ++i) std::this_thread::sleep_for(50ms);
        if (!began) {
            end(c);
            state.SkipWithError("the busy part never began");
            return;
        }
        std::this_thread::sleep_for(sc.settle);
        long before = cpu_ticks(c.pid), server_before = cpu_ticks(display->pid);
        auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(sc.measure);
        long after = cpu_ticks(c.pid), server_after = cpu_ticks(display->pid);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double rss = status_mb(c.pid, "VmRSS"), peak = status_mb(c.pid, "VmHWM");
        end(c);
        if (before < 0 || after < 0) {
            state.SkipWithError("the program was not running");
            return;
        }
        double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
        double percent = 100.0 * static_cast<double>(after - before) / tick / seconds;
        state.counters["cpu_percent"] = percent;
        state.counters["xserver_cpu_percent"] =
            100.0 * static_cast<double>(server_after - server_before) / tick / seconds;
        state.counters["budget_percent"] = budget;
        state.counters["rss_mb"] = rss;
        state.counters["peak_rss_mb"] = peak;
        // The memory budget holds at the usual size; a 4K window's own pixels
        // alone are 33 MB.
        const double memory_budget = screen == "1280x1024" ? 40 : 1e9;
        state.counters["memory_budget_mb"] = screen == "1280x1024" ? 40 : 0;
        if (enforce && (percent >= budget || peak >= memory_budget)) {
            // A failed run shows no counters: the figures, then.
            std::fprintf(stderr, "%s %s: cpu_percent=%.2f peak_rss_mb=%.1f\n", sc.name, screen.c_str(), percent, peak);
            state.SkipWithError(percent >= budget ? "CPU over budget" : "resident memory over budget");
        }
    }
}

// Launch to first pixels, as xwatch sees the screen: the median of five.
void first_pixels(benchmark::State& state, const std::string& binary, bool enforce) {
#ifdef VOX_XWATCH
    private_display* display = display_for("1280x1024");
    if (!display) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    for (auto _ : state) {
        std::vector<double> first, map;
        int maps = 0;
        for (int run = 0; run < 5; ++run) {
            char pattern[] = "/tmp/voxamelo-first-pixels-XXXXXX";
            std::string dir = mkdtemp(pattern);
            std::string out = dir + "/watch";
            pid_t pid = fork();
            if (pid == 0) {
                setenv("DISPLAY", display->name.c_str(), 1);
                setenv("SDL_AUDIODRIVER", "dummy", 1);
                int null_fd = open("/dev/null", O_WRONLY);
                if (null_fd >= 0) {
                    dup2(null_fd, 1);
                    dup2(null_fd, 2);
                }
                // The greeting's picture stands still once drawn; the
                // script ends the run a little later.
                execl(VOX_XWATCH, VOX_XWATCH, out.c_str(), "4", "1.5", "--", binary.c_str(), "--window", "--no-sound",
                      "--data-dir", dir.c_str(), "--keys", "<after 3000><quit>", static_cast<char*>(nullptr));
                _exit(127);
            }
            waitpid(pid, nullptr, 0);
            std::this_thread::sleep_for(1800ms);  // the watcher finishes after the program
            std::ifstream in(out);
            std::string line;
            while (std::getline(in, line)) {
                if (line.rfind("first_nonuniform_ms=", 0) == 0) first.push_back(std::atof(line.c_str() + 20));
                if (line.rfind("map_ms=", 0) == 0) map.push_back(std::atof(line.c_str() + 7));
                if (line.rfind("map_ms=", 0) == 0 || line.rfind("remap_ms=", 0) == 0) ++maps;
            }
            std::string rm = "rm -rf '" + dir + "'";
            if (std::system(rm.c_str()) != 0) {
            }
        }
        if (first.empty()) {
            state.SkipWithError("no pixels seen");
            return;
        }
        std::sort(first.begin(), first.end());
        std::sort(map.begin(), map.end());
        state.counters["first_pixels_ms"] = first[first.size() / 2];
        state.counters["window_mapped_ms"] = map.empty() ? -1 : map[map.size() / 2];
        state.counters["maps_per_launch"] = static_cast<double>(maps) / 5;
        state.counters["budget_ms"] = 200;
        if (enforce && first[first.size() / 2] >= 200) {
            std::fprintf(stderr, "first_pixels_ms=%.1f\n", first[first.size() / 2]);
            state.SkipWithError("first pixels later than 200 ms");
        }
    }
#else
    (void)binary;
    (void)enforce;
    state.SkipWithError("built without X11 headers: no xwatch");
#endif
}

void register_all() {
    std::vector<std::pair<std::string, std::string>> binaries = {{"now", VOX_BINARY}};
    if (const char* base = std::getenv("VOX_BENCH_BASELINE"); base && *base)
        binaries.insert(binaries.begin(), {"baseline", base});
    for (const auto& [label, binary] : binaries) {
        bool enforce = label == "now";
        for (const scenario& sc : scenarios())
            for (const char* screen : {"1280x1024", "3840x2160"}) {
                bool big = std::string(screen) == "3840x2160";
                if (big && sc.budget_percent < 1) continue;  // waiting costs the same at any size
                double budget = big ? 40 : sc.budget_percent;
                std::string name = std::string("Window/") + sc.name + "/" + screen + "/" + label;
                benchmark::RegisterBenchmark(
                    name.c_str(), [binary = binary, sc, screen = std::string(screen), budget, enforce](
                                      benchmark::State& s) { run_scenario(s, binary, sc, screen, budget, enforce); })
                    ->Iterations(1)
                    ->Unit(benchmark::kSecond)
                    ->UseRealTime();
            }
        std::string name = "Window/first_pixels/1280x1024/" + label;
        benchmark::RegisterBenchmark(
            name.c_str(), [binary = binary, enforce](benchmark::State& s) { first_pixels(s, binary, enforce); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
    }
}

}  // namespace

int main(int argc, char** argv) {
    register_all();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
