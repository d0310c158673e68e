#include "platform/backends/sdl/wayland_quiet.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdlib>

namespace {

using wl_log_func = void (*)(const char*, va_list);
using set_handler_fn = void (*)(wl_log_func);

void say_nothing(const char*, va_list) {}

// Where libwayland-client looks: a socket given outright, a display named by
// an absolute path, or one in XDG_RUNTIME_DIR.
bool wayland_reachable() {
    if (std::getenv("WAYLAND_SOCKET")) return true;
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display && display[0] == '/') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    return runtime && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void quiet_wayland_without_display() {
    if (wayland_reachable()) return;
    // The library SDL itself loads; kept loaded, so the handler stays set.
    void* wayland = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (wayland == nullptr) return;
    auto set_handler = reinterpret_cast<set_handler_fn>(dlsym(wayland, "wl_log_set_handler_client"));
    if (set_handler != nullptr) set_handler(say_nothing);
}
