// Start and end of a run: the command line, the signals, the trace, the
// key script and the backend.
#include "platform/runtime.h"

#ifndef __EMSCRIPTEN__
#include <pthread.h>
#include <signal.h>
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "platform/audio/audio.h"
#include "platform/backends/backend.h"
#include "platform/clock.h"
#include "platform/data_lock.h"
#include "platform/surface/gfx.h"
#include "platform/options.h"
#include "platform/input/script_player.h"
#include "platform/surface/surface.h"
#include "platform/trace.h"

namespace {

const backend* g_backend = &headless_backend();
std::atomic<bool> g_terminate{false};
std::atomic<bool> g_break{false};
bool g_finished = false;

#ifndef __EMSCRIPTEN__
// Signals are taken by one thread that only raises flags: SIGTERM, and SIGHUP
// from a terminal closed under the program, end the run in order, SIGINT
// (Ctrl-C) goes to the program's Ctrl-Break handler and
// never stops it. Every other thread has both blocked.
sigset_t g_watched;

// A child process (a helper run, a benchmark's X server) starts with the
// signals unblocked, as any program expects; it would never see SIGTERM else.
void unblock_watched_in_child() { pthread_sigmask(SIG_UNBLOCK, &g_watched, nullptr); }

void watch_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGINT);
    g_watched = set;
    static bool once = (pthread_atfork(nullptr, nullptr, unblock_watched_in_child), true);
    (void)once;
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        for (;;) {
            int sig = 0;
            if (sigwait(&set, &sig) != 0) continue;
            if (sig == SIGTERM || sig == SIGHUP) g_terminate = true;
            else g_break = true;
            wake_backend();
        }
    }).detach();
}
#else
// A page has no signals: closing it is the page's own event.
void watch_signals() {}
#endif

// Past a file size limit (ulimit -f) a write fails as any other would, and is
// reported so, instead of ending the program. A handler, not SIG_IGN, so that
// programs started from here get the default back.
void no_end_at_file_size_limit() {
#ifndef __EMSCRIPTEN__   // a page has no file size limit to meet
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
#endif
}

}  // namespace

const backend& active_backend() { return *g_backend; }
void set_active_backend(const backend& b) { g_backend = &b; }

bool termination_requested() { return g_terminate; }
void request_termination() { g_terminate = true; }

void honour_termination() {
    if (g_terminate) platform_quit(0);
    if (g_break.exchange(false)) ctrl_break_noticed();
}

int platform_start(int argc, char** argv) {
    run_options parsed;
    std::string message;
    int status = parse_options(argc, argv, &parsed, &message);
    if (status == 0) {
        std::fputs(message.c_str(), stdout);
        return 0;
    }
    if (status > 0) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return status;
    }

    if (lock_data_dir(parsed.data_dir) == data_lock_result::in_use) {
        std::fprintf(stderr, "voxamelo: already running with the data directory %s\n", parsed.data_dir.c_str());
        return data_dir_in_use_status;
    }

    std::vector<script_item> items;
    std::string why;
    if (parsed.have_keys && !parse_key_script(parsed.keys, &items, &why)) {
        std::fprintf(stderr, "voxamelo: %s: %s\n", "--keys", why.c_str());
        return 2;
    }
    if (!parsed.trace_file.empty() && !trace_open(parsed.trace_file)) {
        std::fprintf(stderr, "voxamelo: --trace: cannot write %s\n", parsed.trace_file.c_str());
        return 2;
    }
    set_options(parsed);
    watch_signals();
    no_end_at_file_size_limit();

    // Headless runs always follow a script: none given is one used up at once.
    if (parsed.have_keys || parsed.headless) script_load(items);
    surface_set_adapter(parsed.adapter_driver, parsed.adapter_mode);
    surface_set_monitor(parsed.monitor);
#ifdef __EMSCRIPTEN__
    set_active_backend(parsed.headless ? headless_backend() : web_backend());
#else
    set_active_backend(parsed.headless ? headless_backend() : sdl_backend());
#endif
    clock_start_pacing(parsed.speed);
    return -1;
}

const char* platform_open_window() { return active_backend().open_window(); }

int platform_finish(int status) {
    if (g_finished) return status;
    g_finished = true;
    audio_close();
    active_backend().close();
    trace_event("exit %d", status);
    trace_close();
    std::fflush(stdout);
    return status;
}

void platform_output_failed(const std::string& what) {
    static bool reported = false;
    if (!reported) std::fprintf(stderr, "voxamelo: %s\n", what.c_str());
    reported = true;
    if (script_loaded() && !g_finished) platform_quit(5);
}

void platform_quit(int status) {
    gfx_close();
    platform_finish(status);
    std::exit(status);
}
