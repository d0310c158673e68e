// Every text drawn, told to whoever asks: where its box stands and the
// rectangle it may draw in (the viewport when clipping is on, else the
// screen), both absolute and inclusive. A run traces these with
// --trace-text, so that a test can hold each line of each screen against
// its frame.
#pragma once

struct drawn_text {
    const char* text;  // program text (platform/surface/font_text.h)
    int left, top, right, bottom;
    int clip_left, clip_top, clip_right, clip_bottom;
    int font, size;
};

// nullptr: no one asks (the default).
void surface_on_text(void (*hook)(const drawn_text&));
