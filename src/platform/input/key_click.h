// Waiting for a key or a click at once, for a screen that takes both: the
// wait sleeps as key_wait does, and a press of the left button ends it too.
#pragma once

struct key_or_click {
    bool click = false;
    int key = 0;       // as key_wait gives it: 0 for an extended key, whose scan code is in scan
    int scan = 0;
    int x = 0, y = 0;  // where the click was, in the mode's pixels
};

// Starts or stops taking clicks; starting is false without a mouse. The
// mouse layer's reset drops the listener, so start after it.
bool click_listen(bool on);

// The next key or click, waiting for it.
key_or_click key_or_click_wait();
// The same without waiting: false when nothing has come.
bool key_or_click_poll(key_or_click* out);
