// The backend in use: none until one is chosen. The program chooses at its
// start (start/); what runs parts of it without the start has headless
// chosen for it as it loads (backends/headless/headless_by_default.cpp).
#include "platform/backends/backend.h"

#include <atomic>

namespace {

// Before a choice nothing is shown, no time passes and no key comes; a
// signal meanwhile only raises its flag.
const char* no_window() { return "no backend chosen"; }
void nothing() {}
void no_time(double) {}

const backend none = {no_window, nothing, no_time, nothing, nothing, nothing, nothing, nothing, nullptr, true};

// Read by the signal thread to wake the backend.
std::atomic<const backend*> g_backend{&none};

}  // namespace

const backend& active_backend() { return *g_backend.load(); }
void set_active_backend(const backend& b) { g_backend = &b; }
