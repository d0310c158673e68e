// A real window: not there yet.
#include "platform/backend.h"

namespace {
// A non-null result is the reason for failure, so opening never succeeds here.
const char* open_window() { return "no window backend in this build"; }
void after_work() { honour_termination(); }
void pass_time(double) {}
void wait_for_key() {}
void poll() {}
void present() {}
void close() {}
// Filled by position, so the order must match the struct's fields.
const backend the_backend = {open_window, after_work, pass_time, wait_for_key, poll, present, close};
}  // namespace

const backend& sdl_backend() { return the_backend; }
void wake_backend() {}
