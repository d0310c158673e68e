// The three standard streams made safe before anything else opens a file.
#pragma once
#include <string>

// A closed standard stream is opened on /dev/null, so that no file or socket
// opened later (a trace, the display's connection) becomes fd 0, 1 or 2 and
// receives the console's text. A write to a pipe with no reader fails with
// EPIPE instead of ending the program: a message nobody reads is harmless.
void guard_standard_streams();

// Whether standard stream fd (0 to 2) was closed when the program started.
bool standard_stream_was_closed(int fd);
// Writes text to standard output whole and flushed: false, with why, when it
// could not be (a full device, a closed stream, a pipe with no reader), so
// that a report asked for never ends in silence and success.
bool write_standard_output(const std::string& text, std::string* why);
