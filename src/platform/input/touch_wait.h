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
