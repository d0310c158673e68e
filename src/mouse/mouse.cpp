// The mouse driver interface of the drawing board, over the platform's pointer.
// Reports reach mouse_event_handler from inside the event pump, between two
// steps of the program, just as the driver's calls did between instructions.
#include "mouse/mouse.h"

#include "platform/console/console.h"
#include "platform/input/pointer.h"

mouse_state_t mouse_state;

namespace {

// A wheel mouse: left, right and the wheel's button.
constexpr int16_t BUTTON_COUNT = 3;

void deliver(int conditions, int buttons, int x, int y) {
    mouse_event_handler(static_cast<int16_t>(conditions), static_cast<int16_t>(buttons), static_cast<int16_t>(x),
                        static_cast<int16_t>(y));
}

}  // namespace

int16_t mouse_reset() {
    if (!pointer_present()) return 0;
    pointer_reset();
    return BUTTON_COUNT;
}

void mouse_show() {
    if (pointer_present()) pointer_show();
}

void mouse_hide() {
    if (pointer_present()) pointer_hide();
}

void mouse_poll() {
    if (!pointer_present()) return;
    // Polling in a loop must let the event pump run, or the state never changes.
    key_ready();
    int x, y;
    pointer_position(&x, &y);
    mouse_state.mouse_x = static_cast<int16_t>(x);
    mouse_state.mouse_y = static_cast<int16_t>(y);
    mouse_state.mouse_buttons = static_cast<int16_t>(pointer_buttons());
}

void mouse_set_x_range(int16_t min, int16_t max) {
    if (pointer_present()) pointer_set_x_range(min, max);
}

void mouse_set_y_range(int16_t min, int16_t max) {
    if (pointer_present()) pointer_set_y_range(min, max);
}

void mouse_set_handler(int16_t event_mask) {
    if (pointer_present()) pointer_set_listener(event_mask, deliver);
}

void mouse_event_handler(int16_t conditions, int16_t buttons, int16_t x, int16_t y) {
    mouse_state.mouse_event = conditions;
    mouse_state.mouse_buttons = buttons;
    mouse_state.mouse_x = x;
    mouse_state.mouse_y = y;
}
