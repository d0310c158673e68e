// The mouse pointer's arrow, drawn over a copy of the picture on its way to
// the screen (never into the framebuffer).
#pragma once
#include <cstdint>

// Where the pointer is, in the mode's pixels, and whether it shows.
struct pointer_overlay {
    bool visible = false;
    int x = 0, y = 0;
};

// Paints the arrow, when visible, into colour indices of a picture of
// width x height (0 outline, 15 body), cut off at the picture's edges; the
// tip is at (x, y).
void paint_pointer_arrow(uint8_t* pixels, int width, int height, int pitch, const pointer_overlay& pointer);
