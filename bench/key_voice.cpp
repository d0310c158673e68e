// A key to its voice, as a child hears it: the program full screen in a
// private X server, its sound going to a private sound server's null sink,
// a key sent through XTest at a known moment and the voice's onset found in
// a recording of the sink's monitor (the file's own lead-in counts). About
// twenty keys each: in the keyboard banger (a key during the pattern ends it
// and the next digit is said) and in the menu choosing the song (its "thank
// you"). Median, fastest and slowest; budget 40 ms for the median.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "idle_xvfb.h"
#include "private_sound.h"
#include "proc_stats.h"

namespace {

using namespace std::chrono_literals;

constexpr int RATE = 48000;
constexpr double BUDGET_MS = 40;
constexpr int KEYS = 20;
// Louder than this (of 32767) is sound: the quietest voice onset is well above,
// digital silence is 0.
constexpr int ONSET_LEVEL = 300;

double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The sink's monitor recorded in 5 ms pieces, each sample's moment known on
// the monotonic clock: a piece read at t ended t - latency ago.
class recorder {
public:
    bool start(const std::string& server) {
        pa_sample_spec spec{PA_SAMPLE_S16LE, RATE, 1};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = RATE / 200 * 2;
        int error = 0;
        conn_ = pa_simple_new(server.c_str(), "bench_key_voice", PA_STREAM_RECORD, "bench_sink.monitor", "monitor",
                              &spec, nullptr, &attr, &error);
        if (!conn_) return false;
        // Silence of our own into the sink keeps it running, and so its
        // monitor recording, while the program plays nothing.
        pa_sample_spec out{PA_SAMPLE_S16LE, RATE, 1};
        pa_buffer_attr out_attr{};
        out_attr.maxlength = static_cast<uint32_t>(-1);
        out_attr.tlength = RATE / 50 * 2;
        out_attr.prebuf = static_cast<uint32_t>(-1);
        out_attr.minreq = static_cast<uint32_t>(-1);
        quiet_ = pa_simple_new(server.c_str(), "bench_key_voice", PA_STREAM_PLAYBACK, "bench_sink", "silence", &out,
                               nullptr, &out_attr, &error);
        if (!quiet_) return false;
        thread_ = std::thread([this] { run(); });
        quiet_thread_ = std::thread([this] {
            std::vector<int16_t> zeros(RATE / 100);
            int e = 0;
            while (!stop_ && pa_simple_write(quiet_, zeros.data(), zeros.size() * sizeof(int16_t), &e) >= 0) {
            }
        });
        return true;
    }
    ~recorder() {
        stop_ = true;
        if (quiet_thread_.joinable()) quiet_thread_.join();
        if (thread_.joinable()) thread_.join();
        if (quiet_) pa_simple_free(quiet_);
        if (conn_) pa_simple_free(conn_);
    }
    // The moment of the first sample louder than ONSET_LEVEL in [from, to) ms,
    // as soon as it is recorded; NAN once the recording has passed to without one.
    double onset(double from, double to) {
        long next = -1;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                const double zero = start_ms();
                if (next < 0) next = std::max(0L, static_cast<long>((from - zero) * RATE / 1000));
                for (; next < static_cast<long>(samples_.size()); ++next) {
                    const double t = zero + static_cast<double>(next) * 1000.0 / RATE;
                    if (t >= to) return NAN;
                    if (std::abs(static_cast<int>(samples_[static_cast<size_t>(next)])) > ONSET_LEVEL) return t;
                }
                if (stop_) return NAN;
            }
            if (now_ms() > to + 3000) return NAN;  // the recording stopped
            std::this_thread::sleep_for(2ms);
        }
    }
    // Whether [from, to) ms held nothing but silence.
    bool silent(double from, double to) { return std::isnan(onset(from, to)); }

private:
    void run() {
        std::vector<int16_t> piece(RATE / 200);
        while (!stop_) {
            int error = 0;
            if (pa_simple_read(conn_, piece.data(), piece.size() * sizeof(int16_t), &error) < 0) break;
            const double at = now_ms();
            const pa_usec_t latency = pa_simple_get_latency(conn_, &error);
            std::lock_guard<std::mutex> lock(mutex_);
            samples_.insert(samples_.end(), piece.begin(), piece.end());
            // Where sample 0 stood, as this piece tells; the median of all
            // the pieces' word smooths out the reader's own delays.
            starts_.push_back(at - static_cast<double>(latency) / 1000.0 -
                              static_cast<double>(samples_.size()) * 1000.0 / RATE);
        }
    }
    double start_ms() {  // with mutex_ held
        if (starts_.empty()) return 0;
        std::vector<double> s(starts_.end() - std::min<size_t>(starts_.size(), 400), starts_.end());
        std::nth_element(s.begin(), s.begin() + static_cast<long>(s.size() / 2), s.end());
        return s[s.size() / 2];
    }

    pa_simple* conn_ = nullptr;
    pa_simple* quiet_ = nullptr;
    std::thread thread_, quiet_thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<int16_t> samples_;
    std::vector<double> starts_;
};

// Keys into the X server as a keyboard's: the moment just before they go.
class keyboard {
public:
    bool open(const std::string& display) {
        d_ = XOpenDisplay(display.c_str());
        int event = 0, error = 0, major = 0, minor = 0;
        return d_ && XTestQueryExtension(d_, &event, &error, &major, &minor);
    }
    ~keyboard() {
        if (d_) XCloseDisplay(d_);
    }
    // The keys to the program's window, as a window manager would give them
    // (it is the one window shown in a private server).
    bool focus_window() {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        bool found = false;
        if (XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &n)) {
            for (unsigned i = n; i-- > 0 && !found;) {
                XWindowAttributes a{};
                if (XGetWindowAttributes(d_, children[i], &a) && a.map_state == IsViewable) {
                    XSetInputFocus(d_, children[i], RevertToParent, CurrentTime);
                    found = true;
                }
            }
            if (children) XFree(children);
        }
        XSync(d_, False);
        return found;
    }
    double press(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(d_, sym);
        XTestFakeKeyEvent(d_, code, True, CurrentTime);
        const double at = now_ms();
        XFlush(d_);
        XTestFakeKeyEvent(d_, code, False, 30);  // let go 30 ms later
        XFlush(d_);
        return at;
    }

private:
    Display* d_ = nullptr;
};

struct program {
    pid_t pid = -1;
    std::string dir, trace;

    bool start(const std::string& display, const std::string& sound) {
        char pattern[] = "/tmp/voxamelo-key-voice-run-XXXXXX";
        if (!mkdtemp(pattern)) return false;
        dir = pattern;
        trace = dir + "/trace";
        pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
            setenv("PULSE_SERVER", sound.c_str(), 1);
            int null_fd = open("/dev/null", O_WRONLY);
            if (null_fd >= 0) {
                dup2(null_fd, 1);
                dup2(null_fd, 2);
            }
            execl(VOX_BINARY, VOX_BINARY, "--seed", "3", "--data-dir", dir.c_str(), "--trace", trace.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 600; ++i) {
            if (file_has(trace, "voice welcome.voc")) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    int count(const char* text) const {
        std::ifstream in(trace);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    bool wait_count(const char* text, int more_than, std::chrono::milliseconds limit) const {
        for (auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
            if (count(text) > more_than) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    ~program() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(100ms);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (!dir.empty() && std::system(("rm -rf '" + dir + "'").c_str()) != 0) {
        }
    }
};

// Waits up to limit_ms for quiet_ms without a sound; false if it never came.
bool wait_quiet(recorder& rec, double quiet_ms, double limit_ms) {
    for (const double until = now_ms() + limit_ms; now_ms() < until;) {
        const double t = now_ms();
        if (rec.silent(t, t + quiet_ms)) return true;
    }
    return false;
}

struct session {
    private_display x;
    private_sound sound;
    recorder rec;
    keyboard keys;
    program prog;
    std::string problem;

    bool start() {
        if (!x.start("1024x768")) return fail("Xvfb did not start");
        if (!sound.start()) return fail("the sound server did not start");
        const std::string server = "unix:" + sound.socket;
        if (!rec.start(server)) return fail("cannot record the sink's monitor");
        if (!prog.start(x.name, server)) return fail("the program did not greet");
        if (!keys.open(x.name)) return fail("no XTest");
        if (prog.count("No sound board") > 0) return fail("the program found no sound");
        if (!keys.focus_window()) return fail("no window to type in");
        // The first key through xdotool: until one has come that way, keys
        // sent through XTest by this process are not seen (in Xvfb here).
        setenv("DISPLAY", x.name.c_str(), 1);
        if (std::system("xdotool key shift") != 0) return fail("xdotool failed");
        if (!wait_quiet(rec, 500, 15000)) return fail("the greeting never ended");

        return true;
    }
    bool fail(const char* why) {
        problem = why;
        return false;
    }
};

// One key measured: pressed after a moment of quiet, the onset within two
// seconds. NAN when there was no quiet or no onset.
double measure(session& s, KeySym sym) {
    if (!wait_quiet(s.rec, 150, 5000)) return NAN;
    const double at = s.keys.press(sym);
    const double heard = s.rec.onset(at, at + 2000);
    return std::isnan(heard) ? NAN : heard - at;
}

void report(benchmark::State& state, const char* what, std::vector<double> got, int missed) {
    if (got.empty()) {
        state.SkipWithError("no voice heard after a key");
        return;
    }
    std::sort(got.begin(), got.end());
    const double median = got[got.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["fastest_ms"] = got.front();
    state.counters["slowest_ms"] = got.back();
    state.counters["keys"] = static_cast<double>(got.size());
    state.counters["missed"] = missed;
    state.counters["budget_ms"] = BUDGET_MS;
    if (median >= BUDGET_MS) {
        // A failed run shows no counters: the figures, then.
        std::fprintf(stderr, "%s: median_ms=%.1f fastest_ms=%.1f slowest_ms=%.1f keys=%zu missed=%d\n", what, median,
                     got.front(), got.back(), got.size(), missed);
        state.SkipWithError("a key's voice later than the budget");
    }
}

// The banger: each digit's turn runs its pattern until a key ends it; the key
// is sent 6 s after the last digit was said, by when the turn's 1.5 s wait and
// its effect are over and the pattern runs.
void banger(benchmark::State& state) {
    for (auto _ : state) {
        session s;
        if (!s.start()) {
            state.SkipWithError(s.problem.c_str());
            return;
        }
        s.keys.press(XK_1);
        if (!s.prog.wait_count("voice trysay.voc", 0, 10s)) {
            state.SkipWithError("the banger did not start");
            return;
        }
        std::this_thread::sleep_for(2500ms);
        std::vector<double> got;
        int missed = 0;
        for (int i = 0; i < KEYS + 10 && static_cast<int>(got.size()) < KEYS; ++i) {
            const int said = s.prog.count("voice ");
            const double ms = measure(s, XK_a + i % 26);
            if (std::isnan(ms) || ms > 500) {
                ++missed;  // the key came between patterns: taken by the effect
                s.prog.wait_count("voice ", said, 15s);
            } else {
                got.push_back(ms);
            }
            std::this_thread::sleep_for(6s);
        }
        report(state, "banger", got, missed);
    }
}

// The menu's 2 and the song's first word, its "thank you"; Esc leaves the
// song at once and the menu is back.
void song(benchmark::State& state) {
    for (auto _ : state) {
        session s;
        if (!s.start()) {
            state.SkipWithError(s.problem.c_str());
            return;
        }
        std::vector<double> got;
        int missed = 0;
        for (int i = 0; i < KEYS + 5 && static_cast<int>(got.size()) < KEYS; ++i) {
            const int thanks = s.prog.count("voice THANKYOU.voc");
            const double ms = measure(s, XK_2);
            if (std::isnan(ms) || ms > 500)
                ++missed;
            else
                got.push_back(ms);
            if (!s.prog.wait_count("voice THANKYOU.voc", thanks, 5s)) continue;  // still in the menu
            std::this_thread::sleep_for(2500ms);                                 // into the song's numbers
            s.keys.press(XK_Escape);
            std::this_thread::sleep_for(2s);  // the menu drawn again
        }
        report(state, "song", got, missed);
    }
}

// The first key after a long quiet, choosing the song in the menu: by then the
// program has closed its sound device (SDL's audio thread is gone, which is
// counted) and opens it again for the voice. The device's state is the same
// from a few seconds of quiet on; VOX_QUIET_SECONDS sets the quiet before each
// key (default 15; 600 for ten minutes).
void after_quiet(benchmark::State& state) {
    const char* asked = std::getenv("VOX_QUIET_SECONDS");
    const int quiet_s = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 15;
    constexpr int QUIET_KEYS = 5;
    for (auto _ : state) {
        session s;
        if (!s.start()) {
            state.SkipWithError(s.problem.c_str());
            return;
        }
        std::vector<double> got;
        int missed = 0, asleep = 0;
        for (int i = 0; i < QUIET_KEYS + 2 && static_cast<int>(got.size()) < QUIET_KEYS; ++i) {
            std::this_thread::sleep_for(std::chrono::seconds(quiet_s));
            asleep += threads_named(s.prog.pid, "SDLAudio") == 0 ? 1 : 0;
            const int thanks = s.prog.count("voice THANKYOU.voc");
            const double ms = measure(s, XK_2);
            if (std::isnan(ms) || ms > 500)
                ++missed;
            else
                got.push_back(ms);
            if (!s.prog.wait_count("voice THANKYOU.voc", thanks, 5s)) continue;
            std::this_thread::sleep_for(2500ms);
            s.keys.press(XK_Escape);
        }
        state.counters["quiet_s"] = quiet_s;
        state.counters["device_closed"] = asleep;
        report(state, "after quiet", got, missed);
    }
}

}  // namespace

BENCHMARK(after_quiet)->Name("KeyToVoice/after_quiet")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(banger)->Name("KeyToVoice/banger")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(song)->Name("KeyToVoice/song")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
