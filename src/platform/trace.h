// The run's trace: one line an event, prefixed with the virtual time in ms.
#pragma once

void trace_event(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool trace_enabled();
