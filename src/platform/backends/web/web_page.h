// The page around the program: its canvas, its event queue, its storage.
// Written in JavaScript (web_page.js); these are the calls into it.
#pragma once
#include <cstdint>

extern "C" {
// Hands the page back to the browser for ms, or until an event comes.
void web_sleep(unsigned ms);
// Shows the canvas (hiding the page's start screen).
void web_page_open();
// The canvas's backing store, in pixels, and how many of them make a CSS pixel.
void web_canvas_size(int* w, int* h);
double web_pixel_ratio();
// Puts the rectangle x, y, w, h of pixels (the whole canvas, ImageData's
// layout) on the canvas.
void web_put_pixels(const uint32_t* pixels, int canvas_w, int canvas_h, int x, int y, int w, int h);
// Hands over the keys and pointer moves the page took since the last call,
// each through web_key_down or web_pointer.
void web_take_events();
void web_toggle_fullscreen();
// Adds the canvas as it stands to the page's pictures, under name.
void web_keep_picture(const char* name);
// The audio output: opens it at the browser's rate (0 when it cannot);
// the output then asks for samples through web_audio_render, which returns
// null while the mixer is silent; the page may then suspend the output, until
// web_audio_wake says that there is something to play again.
int web_audio_open(int frames_per_buffer);
void web_audio_wake();
void web_audio_close();
}
