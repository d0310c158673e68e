// The studio waits for a key or a click at once, so it looks at both in turn;
// the platform's pacing sleeps between looks, so the wait costs little.
#include "studio/studio_input.h"

#include "mouse/mouse.h"
#include "platform/console.h"

namespace {

constexpr int16_t LEFT_PRESSED = 2;
bool listening = false;

}  // namespace

bool studio_mouse_start() {
    if (mouse_reset() == 0) return false;
    mouse_state.mouse_event = 0;
    mouse_set_handler(LEFT_PRESSED);
    mouse_show();
    listening = true;
    return true;
}

void studio_mouse_stop() {
    listening = false;
    mouse_hide();
    mouse_reset();
}

bool studio_poll_input(studio_input* out) {
    if (key_ready()) {
        int key = key_wait();
        if (key == 0) key = 0x100 + key_wait();
        *out = studio_input{key, false, 0, 0};
        return true;
    }
    if (listening && (mouse_state.mouse_event & LEFT_PRESSED)) {
        *out = studio_input{0, true, mouse_state.mouse_x, mouse_state.mouse_y};
        mouse_state.mouse_event = 0;
        return true;
    }
    return false;
}

studio_input studio_next_input() {
    studio_input in;
    while (!studio_poll_input(&in)) {
    }
    return in;
}
