// Keys and clicks for the studio, one at a time.
#pragma once
#include "platform/input/keys.h"

// Keys as read, an extended key as 0x100 plus its scan code.
enum : int {
    KEY_ENTER = keys::enter,
    KEY_ESC = keys::esc,
    KEY_SPACE = keys::space,
    KEY_HOME = 0x100 + 71,
    KEY_UP = 0x100 + 72,
    KEY_PGUP = 0x100 + 73,
    KEY_LEFT = 0x100 + 75,
    KEY_RIGHT = 0x100 + 77,
    KEY_END = 0x100 + 79,
    KEY_DOWN = 0x100 + 80,
    KEY_PGDN = 0x100 + 81,
    KEY_DEL = 0x100 + 83,
};

struct studio_input {
    int key = 0;
    bool click = false;  // the left button went down at (x, y), in the screen's pixels
    int x = 0, y = 0;
};

// Shows the pointer and listens for clicks; false when there is no mouse.
bool studio_mouse_start();
void studio_mouse_stop();

// One look at the keyboard and the mouse: true with what came.
bool studio_poll_input(studio_input* out);
// Waits for the next key or click.
studio_input studio_next_input();
