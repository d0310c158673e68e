// The run's life around the program (the start is platform/start/start.h):
// the window opened, the way out, and what the run calls above it.
#pragma once
#include <string>

// Opens the window (nothing headless): null on success, else why it failed.
const char* platform_open_window();
// Releases the window, the audio and the trace, noting the exit status;
// called once on the way out. Returns status.
int platform_finish(int status);
// Ends the run from wherever the program is: graphics closed, sound
// released, the trace finished, and the process gone with status.
[[noreturn]] void platform_quit(int status);

// The exit status of a run whose trace or pictures could not be written.
constexpr int output_failed_status = 5;

// A file the run was asked to write (the trace, a screen picture) could not
// be: said once on standard error (what names it, with the reason). A
// scripted run, which exists for what it writes, then ends with status 5.
void platform_output_failed(const std::string& what);

// Set from a signal: the run ends in order at the next chance (termination),
// or the program's Ctrl-Break handler runs there (break).
void request_termination();
void request_ctrl_break();

// Ends the run at once in order (status 0) when a termination was requested.
void honour_termination();

// What the run calls in the parts above it, which hand it over as they come
// into use (the key script as it loads, the sound as it opens, the console
// as the program sets its Ctrl-Break handler): the run names none of them.
struct run_hooks {
    void (*script_after_work)(double now) = nullptr;
    void (*script_busy)(double now) = nullptr;
    bool (*script_loaded)() = nullptr;
    void (*audio_close)() = nullptr;
    void (*ctrl_break_noticed)() = nullptr;
};
run_hooks& the_run_hooks();
