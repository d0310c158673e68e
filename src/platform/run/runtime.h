// Bringing the platform up and down around the program.
#pragma once
#include <string>

// Parses the command line and opens the chosen backend. Returns -1 to go on,
// or the exit status to end with at once (--help, --version, a bad option).
int platform_start(int argc, char** argv);
// Opens the window (nothing headless): null on success, else why it failed.
const char* platform_open_window();
// Releases the window, the audio and the trace, noting the exit status;
// called once on the way out. Returns status.
int platform_finish(int status);
// Ends the run from wherever the program is: graphics closed, sound
// released, the trace finished, and the process gone with status.
[[noreturn]] void platform_quit(int status);

// A file the run was asked to write (the trace, a screen picture) could not
// be: said once on standard error (what names it, with the reason). A
// scripted run, which exists for what it writes, then ends with status 5.
void platform_output_failed(const std::string& what);
