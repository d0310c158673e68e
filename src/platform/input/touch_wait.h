// What a finger can give the screen showing: the part of the touch controls
// (touch.h) the screens see, to say what they wait for.
#pragma once

// What the screen showing waits for; the screens say it (touch_wait_scope).
enum class touch_wait {
    none,           // nothing a finger can give (the home button still leaves)
    menu,           // an entry: a tap on its box, or a digit
    digit,          // a digit, from the pad
    any_key,        // any key: a tap on the picture, or the pad
    board,          // the drawing board: the finger is the pen
    adult,          // adult control's keys, as buttons
    line,           // a typed line: the pad, with '-', the back key and Enter
    exit_question,  // "WOULD YOU LIKE TO EXIT ? Y/N": YES and NO
    record,         // the progress record's keys, as buttons, and a way back
    yes_no,         // a grown-up's question answered Y or N
    lock,           // the lock's choice: none, hold 9, or a word
};

void touch_set_wait(touch_wait wait);
touch_wait touch_current_wait();

// Sets what the screen waits for while it lives, and puts back what was.
class touch_wait_scope {
public:
    explicit touch_wait_scope(touch_wait wait) : before_(touch_current_wait()) { touch_set_wait(wait); }
    ~touch_wait_scope() { touch_set_wait(before_); }
    touch_wait_scope(const touch_wait_scope&) = delete;
    touch_wait_scope& operator=(const touch_wait_scope&) = delete;

private:
    touch_wait before_;
};

// Keys the menu takes from a finger only when held two seconds, so that
// a toddler's taps neither leave nor open adult control: their pad keys are
// held buttons, and a finger on the picture over an entry whose key needs it
// starts a hold there. key_at gives the key of the entry under a pixel of the
// mode, or -1; keys and mouse clicks are left as they are.
using touch_key_needs_hold = bool (*)(int key);
using touch_key_at = int (*)(int mode_x, int mode_y);
void touch_set_menu_holds(touch_key_needs_hold needs_hold, touch_key_at key_at);

// The controls, once a finger has touched the screen.
bool touch_shown();
