// The backend in use, headless until the start chooses one.
#include "platform/backends/backend.h"

#include <atomic>

namespace {

// Read by the signal thread to wake the backend.
std::atomic<const backend*> g_backend{&headless_backend()};

}  // namespace

const backend& active_backend() { return *g_backend.load(); }
void set_active_backend(const backend& b) { g_backend = &b; }
