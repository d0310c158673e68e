// What tests look at and set in the platform beyond what the program itself
// needs: a pixel of the framebuffer, the type-ahead buffer's fill, the
// drawing work as it is reported.
#pragma once

// The colour index at absolute pixel (x, y); -1 outside the screen or while
// graphics is closed.
int surface_pixel(int x, int y);

// How many keys wait in the type-ahead buffer (looked at by taking them out
// and putting them back), and emptying it. Both count as keys taken
// (key_queue_taken).
int key_queue_count();
void key_queue_clear();

// Called after every drawing operation with the pixels it touched, beside
// the clock's charging (which goes on). Null stops it.
using drawing_work_counter = void (*)(int pixels);
void count_drawing_work(drawing_work_counter counter);
