// Keys and clicks come through one wait, which sleeps until either arrives.
#include "studio/studio_input.h"

#include "mouse/mouse.h"
#include "platform/console/key_click.h"

namespace {

bool listening = false;

studio_input from(const key_or_click& k) {
    if (k.click) return studio_input{0, true, k.x, k.y};
    // An extended key comes with key 0 and is told by its scan code: Up, scan 72, becomes 0x148,
    // which is KEY_UP.
    return studio_input{k.key == 0 ? 0x100 + k.scan : k.key, false, 0, 0};
}

}  // namespace

bool studio_mouse_start() {
    if (mouse_reset() == 0) return false;
    mouse_show();
    listening = click_listen(true);
    return listening;
}

void studio_mouse_stop() {
    if (!listening) return;
    // Cleared first, so that a second stop does nothing.
    listening = false;
    click_listen(false);
    mouse_hide();
    mouse_reset();
}

bool studio_poll_input(studio_input* out) {
    key_or_click k;
    // When nothing has come, *out is left as it was.
    if (!key_or_click_poll(&k)) return false;
    *out = from(k);
    return true;
}

studio_input studio_next_input() { return from(key_or_click_wait()); }
