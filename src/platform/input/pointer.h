// The pointing device as the backends deliver it, in the mode's pixels.
// The mouse layer builds the driver interface of the drawing board on this.
#pragma once
#include <cstdint>

// The arrow as the backends draw it (surface/pointer_arrow.h).
struct pointer_overlay;

// Button bits as the period's mouse drivers report them.
enum { POINTER_LEFT = 1, POINTER_RIGHT = 2, POINTER_MIDDLE = 4 };
// Condition bits of one report.
enum {
    POINTER_MOVED = 1,
    POINTER_LEFT_DOWN = 2,
    POINTER_LEFT_UP = 4,
    POINTER_RIGHT_DOWN = 8,
    POINTER_RIGHT_UP = 16,
    POINTER_MIDDLE_DOWN = 32,
    POINTER_MIDDLE_UP = 64,
};

// Backends call this from the event pump with the position already mapped
// into the mode's pixels and the buttons held after the event. The position
// is held within the ranges set; a move that ends where the pointer already
// was is no movement. The listener, if its mask asks for any of the
// conditions, is called at once with those conditions.
void pointer_event(int conditions, int buttons, int x, int y);

// The same, worked out from one device event, for backends and key scripts
// that know only what happened: a move to (x, y), or a button (POINTER_LEFT,
// POINTER_RIGHT or POINTER_MIDDLE) going down or up where the pointer is.
void pointer_move(int x, int y);
void pointer_button(int button, bool down);

bool pointer_present();  // false with --no-mouse
// Whether anything listens to the pointer's reports now.
bool pointer_listening();
// The pointer as the backends should draw it over the picture.
bool pointer_visible();
void pointer_position(int* x, int* y);
int pointer_buttons();

// Reports made while this is on come from a finger (the touch module's):
// the arrow is not drawn over the picture until the mouse moves again.
void pointer_reports_from_finger(bool finger);

// The driver side, for the mouse layer.
// Back to the start: centred, hidden, full-screen ranges, no listener.
void pointer_reset();
// Shown when as many shows as hides have come since the reset (a show
// while shown changes nothing).
void pointer_show();
void pointer_hide();
void pointer_set_x_range(int min, int max);
void pointer_set_y_range(int min, int max);
using pointer_listener = void (*)(int conditions, int buttons, int x, int y);
void pointer_set_listener(int mask, pointer_listener listener);  // null removes it

// The pointer as a screen draws it over the picture.
pointer_overlay pointer_overlay_now();
