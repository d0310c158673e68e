// The pointing device as the backends deliver it, in the mode's pixels.
// The mouse layer builds the driver interface of the drawing board on this.
#pragma once

// Button bits as the period's mouse drivers report them.
enum { POINTER_LEFT = 1, POINTER_RIGHT = 2, POINTER_MIDDLE = 4 };
// Condition bits of one report.
enum {
    POINTER_MOVED = 1, POINTER_LEFT_DOWN = 2, POINTER_LEFT_UP = 4,
    POINTER_RIGHT_DOWN = 8, POINTER_RIGHT_UP = 16, POINTER_MIDDLE_DOWN = 32, POINTER_MIDDLE_UP = 64,
};

// Backends call this from the event pump with the position already mapped
// into the mode's pixels and the buttons held after the event.
void pointer_event(int conditions, int buttons, int x, int y);

bool pointer_present();   // false with --no-mouse
// The pointer as the backends should draw it over the picture.
bool pointer_visible();
void pointer_position(int* x, int* y);
