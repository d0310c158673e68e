// The pointer's driver-side state: position within its ranges, buttons held,
// the show counter and the one listener. Everything runs on the event pump's
// thread, so no lock is needed.
#include "platform/input/pointer.h"

#include "platform/surface/pointer_arrow.h"

#include <algorithm>

#include "platform/run/options.h"
#include "platform/surface/surface.h"

namespace {

// Turns device events into calls to a single listener and answers questions about the pointer from
// one shared state. pointer_move and pointer_button fill in what the event does not say from that
// state and hand over to pointer_event, which clamps, stores and then reports. Functions that work
// with the position centre the pointer first if that has not been done, so ranges start from the
// surface's size at that moment. Showing, hiding and the listener do not depend on a position.
struct pointer_state {
    int x = 0, y = 0;
    int buttons = 0;
    int min_x = 0, max_x = 639, min_y = 0, max_y = 349;
    int shown = -1;  // 0 = visible; each hide goes one further below
    int mask = 0;
    pointer_listener listener = nullptr;
    bool placed = false;     // centred once the screen size is known
    bool by_finger = false;  // the last report came from a finger: no arrow is drawn under it
};

pointer_state ptr;
bool finger_reporting = false;

void screen_size(int* w, int* h) {
    surface_view view = surface_current();
    *w = view.width > 0 ? view.width : 640;
    *h = view.height > 0 ? view.height : 350;
}

void centre() {
    int w, h;
    screen_size(&w, &h);
    ptr.min_x = 0;
    ptr.max_x = w - 1;
    ptr.min_y = 0;
    ptr.max_y = h - 1;
    ptr.x = w / 2;
    ptr.y = h / 2;
    ptr.placed = true;
}

void ensure_placed() {
    if (!ptr.placed) centre();
}

// Accepts the bounds in either order, because std::clamp is undefined when its low bound is above
// its high one.
void ordered_range(int a, int b, int* lo, int* hi) {
    *lo = std::min(a, b);
    *hi = std::max(a, b);
}

}  // namespace

void pointer_event(int conditions, int buttons, int x, int y) {
    if (!pointer_present()) return;
    ensure_placed();
    ptr.by_finger = finger_reporting;
    x = std::clamp(x, ptr.min_x, ptr.max_x);
    y = std::clamp(y, ptr.min_y, ptr.max_y);
    // Compared after clamping: at x = 639 with a maximum of 639, a push to 700 is no movement,
    // though a button condition in the same report still goes out.
    if (x == ptr.x && y == ptr.y) conditions &= ~POINTER_MOVED;
    ptr.x = x;
    ptr.y = y;
    ptr.buttons = buttons & (POINTER_LEFT | POINTER_RIGHT | POINTER_MIDDLE);
    int asked = conditions & ptr.mask;
    // The state is stored before this call, so a listener that asks for the position or buttons
    // gets the values of this very report.
    if (asked != 0 && ptr.listener != nullptr) ptr.listener(asked, ptr.buttons, ptr.x, ptr.y);
}

void pointer_move(int x, int y) {
    ensure_placed();
    pointer_event(POINTER_MOVED, ptr.buttons, x, y);
}

void pointer_button(int button, bool down) {
    int condition;
    switch (button) {
    case POINTER_LEFT: condition = down ? POINTER_LEFT_DOWN : POINTER_LEFT_UP; break;
    case POINTER_RIGHT: condition = down ? POINTER_RIGHT_DOWN : POINTER_RIGHT_UP; break;
    case POINTER_MIDDLE: condition = down ? POINTER_MIDDLE_DOWN : POINTER_MIDDLE_UP; break;
    default: return;
    }
    ensure_placed();
    bool held = (ptr.buttons & button) != 0;
    if (held == down) return;  // no second press without a release
    int buttons = down ? (ptr.buttons | button) : (ptr.buttons & ~button);
    // The new buttons are only passed on here; pointer_event stores them, and the check above
    // relies on that at the next change.
    pointer_event(condition, buttons, ptr.x, ptr.y);
}

bool pointer_present() { return !options().no_mouse; }

bool pointer_visible() { return pointer_present() && ptr.shown >= 0; }

void pointer_position(int* x, int* y) {
    ensure_placed();
    *x = ptr.x;
    *y = ptr.y;
}

pointer_overlay pointer_overlay_now() {
    pointer_overlay p;
    p.visible = pointer_visible() && !ptr.by_finger;
    if (p.visible) pointer_position(&p.x, &p.y);  // a hidden pointer is not placed yet
    return p;
}

int pointer_buttons() { return ptr.buttons; }

void pointer_reports_from_finger(bool finger) { finger_reporting = finger; }

void pointer_reset() {
    centre();
    ptr.by_finger = false;
    ptr.shown = -1;
    ptr.mask = 0;
    ptr.listener = nullptr;
}

void pointer_show() {
    // Stops at 0, so extra shows are not saved up: after three shows one hide still hides, while
    // two hides need two shows.
    if (ptr.shown < 0) ++ptr.shown;
}

void pointer_hide() { --ptr.shown; }

void pointer_set_x_range(int min, int max) {
    ensure_placed();
    ordered_range(min, max, &ptr.min_x, &ptr.max_x);
    ptr.x = std::clamp(ptr.x, ptr.min_x, ptr.max_x);
}

void pointer_set_y_range(int min, int max) {
    ensure_placed();
    ordered_range(min, max, &ptr.min_y, &ptr.max_y);
    ptr.y = std::clamp(ptr.y, ptr.min_y, ptr.max_y);
}

bool pointer_listening() { return ptr.listener != nullptr; }

void pointer_set_listener(int mask, pointer_listener listener) {
    ptr.mask = listener != nullptr ? mask : 0;
    ptr.listener = listener;
}
