// The end of a run on the backend chosen at the start (start/start.cpp).
#include "platform/run/runtime.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backends/backend.h"
#include "platform/run/trace.h"
#include "platform/surface/gfx.h"

namespace {

// Atomic, because a request may be raised outside the program's own flow of control; it is acted
// on only in honour_termination.
std::atomic<bool> g_terminate{false};
std::atomic<bool> g_break{false};
bool g_finished = false;
run_hooks hooks;

}  // namespace

run_hooks& the_run_hooks() { return hooks; }

void request_termination() { g_terminate = true; }
void request_ctrl_break() { g_break = true; }

void honour_termination() {
    if (g_terminate) platform_quit(0);
    // The exchange clears the flag as it reads it, so one request calls the handler once, and
    // several made before this point count as one.
    if (g_break.exchange(false) && hooks.ctrl_break_noticed) hooks.ctrl_break_noticed();
}

const char* platform_open_window() { return active_backend().open_window(); }

int platform_finish(int status) {
    if (g_finished) return status;
    // Set before the closing steps: a failing trace_close comes back through
    // platform_output_failed, which must not start a second quit.
    g_finished = true;
    if (hooks.audio_close) hooks.audio_close();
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
    if (hooks.script_loaded && hooks.script_loaded() && !g_finished) platform_quit(output_failed_status);
}

void platform_quit(int status) {
    gfx_close();
    platform_finish(status);
    std::exit(status);
}
