// The three standard streams made safe before anything else opens a file.
#pragma once

// A closed standard stream is opened on /dev/null, so that no file or socket
// opened later (a trace, the display's connection) becomes fd 0, 1 or 2 and
// receives the console's text. A write to a pipe with no reader fails with
// EPIPE instead of ending the program: a message nobody reads is harmless.
void guard_standard_streams();
