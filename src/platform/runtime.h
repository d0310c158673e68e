// Bringing the platform up and down around the program.
#pragma once

// Parses the command line and opens the chosen backend. Returns -1 to go on,
// or the exit status to end with at once (--help, --version, a bad option).
int platform_start(int argc, char** argv);
// Releases the window, the audio and the trace; called once on the way out.
void platform_finish();
