// Files a run writes because it was told to (the trace, screen pictures):
// only where a write never waits for someone else.
#pragma once
#include <cstdio>
#include <string>

// Opens path for writing, emptied, without waiting for anything: a regular
// file (made when missing), a character device (/dev/null, a terminal), or
// the very pipe or socket the program was given as its standard output or
// error (--trace /dev/stdout | grep ...). Anything else (a FIFO, a socket, a
// folder, a disk) is refused: -1, with the reason in problem ("a FIFO", or
// the system's words for a failed open).
int open_output_file(const std::string& path, std::string* problem);
// The same as a stream; null with the reason.
FILE* open_output_stream(const std::string& path, std::string* problem);
