// The start of a run: the command line, the signals, the trace, the key
// script and the backend, chosen by name from those this build has.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <pthread.h>
#include <signal.h>

#include <thread>
#endif

#include "guard/standard_streams.h"
#include "platform/backends/backend.h"
#include "platform/data_folder/data_lock.h"
#include "platform/input/script_player.h"
#include "platform/run/clock.h"
#include "platform/run/options.h"
#include "platform/run/runtime.h"
#include "platform/run/trace.h"
#include "platform/start/backend_table.h"
#include "platform/start/start.h"
#include "platform/surface/surface.h"
#include "platform/surface/text_hook.h"

namespace {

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
            if (sig == SIGTERM || sig == SIGHUP)
                request_termination();
            else
                request_ctrl_break();
            active_backend().wake();
        }
    }).detach();
}

// Past a file size limit (ulimit -f) a write fails as any other would, and is
// reported so, instead of ending the program. A handler, not SIG_IGN, so that
// programs started from here get the default back.
void no_end_at_file_size_limit() {
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}
#else
// A page has no signals (closing it is the page's own event), and no file
// size limit to meet.
void watch_signals() {}
void no_end_at_file_size_limit() {}
#endif

std::string backend_names() {
    std::string names;
    for (int i = 0; i < backend_count; ++i) names += std::string(i ? ", " : "") + backend_table[i].name;
    return names;
}

// "text LEFT TOP RIGHT BOTTOM in LEFT TOP RIGHT BOTTOM FONT SIZE TEXT": the
// text's box, then the rectangle it may draw in, absolute and inclusive.
void trace_drawn_text(const drawn_text& t) {
    trace_event("text %d %d %d %d in %d %d %d %d %d %d %s", t.left, t.top, t.right, t.bottom, t.clip_left, t.clip_top,
                t.clip_right, t.clip_bottom, t.font, t.size, trace_escape(t.text).c_str());
}

}  // namespace

const backend* find_backend(const char* name) {
    for (int i = 0; i < backend_count; ++i)
        if (std::string(backend_table[i].name) == name) return &backend_table[i].get();
    return nullptr;
}

int platform_start(int argc, char** argv) {
    // Before anything opens a file, so that none takes a standard stream's place.
    guard_standard_streams();
    run_options parsed;
    std::string message;
    std::vector<std::string> names;
    for (int i = 0; i < backend_count; ++i) names.emplace_back(backend_table[i].name);
    int status = parse_options(argc, argv, &parsed, &message, names);
    if (status == 0) {
        std::string why;
        if (write_standard_output(message, &why)) return 0;
        std::fprintf(stderr, "voxamelo: cannot write the %s to standard output: %s\n",
                     message.rfind("voxamelo ", 0) == 0 ? "version" : "help", why.c_str());
        return output_failed_status;
    }
    if (status > 0) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return status;
    }
    const backend* chosen = find_backend(parsed.backend.empty() ? backend_table[0].name : parsed.backend.c_str());
    if (!chosen) {
        std::fprintf(stderr, "voxamelo: --backend: no backend named %s in this build (%s)\n",
                     trace_escape(parsed.backend.c_str()).c_str(), backend_names().c_str());
        return 2;
    }

    // Reading the record needs no lock: it may be read while a game writes it.
    std::string lock_problem;
    switch (parsed.progress ? data_lock_result::held : lock_data_dir(parsed.data_dir, &lock_problem)) {
    case data_lock_result::held: break;
    case data_lock_result::in_use:
        std::fprintf(stderr, "voxamelo: already running with the data directory %s\n",
                     trace_escape(parsed.data_dir.c_str()).c_str());
        return data_dir_in_use_status;
    case data_lock_result::not_lockable:
        std::fprintf(stderr,
                     "voxamelo: cannot lock the data directory %s (%s); another program may use it at the same time\n",
                     trace_escape(parsed.data_dir.c_str()).c_str(), trace_escape(lock_problem.c_str()).c_str());
        break;
    }

    std::vector<script_item> items;
    std::string why;
    if (parsed.have_keys && !parse_key_script(parsed.keys, &items, &why)) {
        std::fprintf(stderr, "voxamelo: %s: %s\n", "--keys", trace_escape(why.c_str()).c_str());
        return 2;
    }
    // What the run was told to write, where it can be written without waiting.
    std::string trace_problem;
    if (!parsed.trace_file.empty() && !trace_open(parsed.trace_file, &trace_problem)) {
        std::fprintf(stderr, "voxamelo: --trace: cannot write %s: %s\n",
                     trace_escape(parsed.trace_file.c_str()).c_str(), trace_escape(trace_problem.c_str()).c_str());
        return output_failed_status;
    }
    if (!parsed.shots_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parsed.shots_dir, ec);
        if (!std::filesystem::is_directory(parsed.shots_dir)) {
            std::fprintf(stderr, "voxamelo: --shots: cannot make the directory %s\n",
                         trace_escape(parsed.shots_dir.c_str()).c_str());
            return output_failed_status;
        }
    }
    set_options(parsed);
    if (!parsed.voice_pack.empty())
        trace_event(
            "voice-pack %s %s", parsed.voice_pack.c_str(),
            trace_escape(voice_pack_where(parsed.voice_pack, parsed.data_dir, parsed.voices_dir).c_str()).c_str());
    if (parsed.trace_text) surface_on_text(trace_drawn_text);
    watch_signals();
    no_end_at_file_size_limit();

    // Headless runs always follow a script: none given is one used up at once.
    if (parsed.have_keys || parsed.headless) script_load(items);
    surface_set_adapter(parsed.adapter_driver, parsed.adapter_mode);
    surface_set_monitor(parsed.monitor);
    set_active_backend(*chosen);
    clock_start_pacing(parsed.speed);
    return -1;
}
