// What runs parts of the program without its start (the tests, benchmarks
// and tools, through vox_all) runs on the headless backend, chosen here as
// it loads, as the start chooses it for --headless.
#include "platform/backends/headless/backend_headless.h"

namespace {

[[maybe_unused]] const bool chosen = (set_active_backend(headless_backend()), true);

}  // namespace
