// Storms of resizes (a window dragged with no window manager to soften it,
// or a program that resizes it in a loop) kept from holding the program up.
#pragma once
#include <SDL.h>

// From now on, a resize of the window that arrives while an older one still
// waits to be handled replaces it, on X11: SDL asks the X server two
// questions for each one it handles, so thousands queued would keep the
// program busy for seconds. Does nothing elsewhere.
void coalesce_window_resizes(SDL_Window* window);
