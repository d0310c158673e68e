// Fingers on a touch screen (the page's or the window's), turned into what
// the program already understands: keys from controls drawn beside the 4:3
// picture (over its edge where there is no room), a tap as "any key" where a
// key is all a screen waits for, and the pointer on the drawing board by the
// rules a finger needs. The controls appear only after a first touch, as the
// pointer shows only after the mouse moves; the screens stay as they are.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/input/touch_wait.h"
#include "platform/surface/picture_presenter.h"
#include "platform/surface/pixel_rect.h"

// How long things take, in ms.
inline constexpr double TOUCH_HOME_HOLD_MS = 2000;  // the home button sends Esc
inline constexpr double TOUCH_WIPE_HOLD_MS = 1000;  // the board's wipe button sends E
inline constexpr double TOUCH_LONG_PRESS_MS = 600;  // a still finger on the board: the pen's colour
inline constexpr double TOUCH_TAP_MS = 400;         // fingers lifted within this: a tap
inline constexpr double TOUCH_LIGHT_MS = 200;       // a pad key stays lit after it is let go

enum class touch_phase { down, move, up, cancel };

// The output the controls are laid out in: its size in pixels, how many of
// them make a CSS pixel (a finger needs 48 of those), and the mode's size.
void touch_set_output(int out_w, int out_h, double pixels_per_css_px);

// A finger event from a backend, in the output's pixels, at real time now.
void touch_finger(long long finger, touch_phase phase, int x, int y, double now_ms);
// Time passing: held buttons fire, a long press is noticed. Call it at every
// pump; true when the controls look different.
bool touch_tick(double now_ms);
// The pointer changes waiting to be handed to the program, one report per
// pump (the drawing board acts on one report at a time): applies the next;
// false when there was none.
bool touch_deliver();
// How soon touch_tick wants to run again (a ring filling, a change waiting);
// a large number when nothing is under way.
double touch_wake_in_ms(double now_ms);

// A key typed on the keyboard: its pad key lights as if touched.
void touch_note_key(int code, double now_ms);

struct touch_control {
    pixel_rect r;
    int key;            // what it sends (a character code, 27 for Esc)
    const char* label;  // drawn in the 8 x 8 font
    bool held;          // sends only after being held (the home and wipe buttons)
    bool lit;           // pressed now, or its key just typed
    double progress;    // a held button: 0 to 1 of its hold
};

// The controls shown now, where they are drawn.
std::vector<touch_control> touch_controls();
// True once since the last call when the controls moved, came or went:
// what is under them must be drawn again.
bool touch_layout_changed();
// True once since the last call when the controls must be drawn again.
bool touch_controls_dirty();

// Draws the controls into an output of 0xRRGGBB-mapped pixels (rows of pitch
// pixels); map turns 0xRRGGBB into the output's format. Returns the
// rectangles drawn.
using touch_colour_map = uint32_t (*)(uint32_t rgb, const void* context);
std::vector<pixel_rect> touch_paint(uint32_t* pixels, int pitch, int out_w, int out_h, touch_colour_map map,
                                    const void* context);

// The controls as the presenter draws them over a screen.
const screen_overlay& touch_overlay();

// Back to the start: no finger seen, nothing held, nothing waiting.
void touch_reset();
