// The run's trace: one line an event, prefixed with the virtual time in ms.
#pragma once
#include <string>

void trace_event(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Opens the trace file (false when it cannot be written); closes it.
bool trace_open(const std::string& path);
void trace_close();

// Text made safe for one trace line: backslash, newline, carriage return and
// tab as \\ \n \r \t, other control bytes as \xHH.
std::string trace_escape(const char* text);
