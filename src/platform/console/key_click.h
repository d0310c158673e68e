// Waiting for a key or a click at once, for a screen that takes both: the
// wait sleeps as key_wait does, and a press of the left button ends it too.
#pragma once

struct key_or_click {
    bool click = false;
    int key = 0;  // as key_wait gives it: 0 for an extended key, whose scan code is in scan
    int scan = 0;
    int x = 0, y = 0;  // where the click was, in the mode's pixels
};

// Starts or stops taking clicks; starting is false without a mouse. The
// mouse layer's reset drops the listener, so start after it. With
// show_on_move the pointer stays hidden until the mouse moves and hides again
// at the next key read here, and when taking clicks stops.
bool click_listen(bool on, bool show_on_move = false);

// The next key or click, waiting for it.
key_or_click key_or_click_wait();
// The same without waiting: false when nothing has come.
bool key_or_click_poll(key_or_click* out);

// The next key exactly as key_wait reads it (an extended key gives its 0
// here and its scan code to the next key_wait), or a click, traced as
// "click X Y". With only keys coming, it waits, reads and traces as
// key_wait does.
key_or_click key_or_click_read();
