// Bringing the platform up around the program: the command line, then the
// backend chosen by name (the way down is platform/run/runtime.h).
#pragma once

// Parses the command line and opens the chosen backend. Returns -1 to go on,
// or the exit status to end with at once (--help, --version, a bad option).
int platform_start(int argc, char** argv);
