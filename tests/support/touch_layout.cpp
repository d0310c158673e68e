// touch_layout WAIT WIDTH HEIGHT: where the program draws its touch controls
// on an output of WIDTH x HEIGHT pixels (a CSS pixel each, as a display that
// reports no density has) while a screen waits for WAIT (menu, digit,
// any_key, board, adult, line, exit_question, record, yes_no, lock): one line a control, "KEY X Y W
// H" with KEY its character code. The real-window touch test taps them.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/input/touch.h"

int main(int argc, char** argv) {
    static const struct {
        const char* name;
        touch_wait wait;
    } waits[] = {{"menu", touch_wait::menu},
                 {"digit", touch_wait::digit},
                 {"any_key", touch_wait::any_key},
                 {"board", touch_wait::board},
                 {"adult", touch_wait::adult},
                 {"line", touch_wait::line},
                 {"exit_question", touch_wait::exit_question},
                 {"record", touch_wait::record},
                 {"yes_no", touch_wait::yes_no},
                 {"lock", touch_wait::lock}};
    if (argc != 4) {
        std::fprintf(stderr, "usage: touch_layout WAIT WIDTH HEIGHT\n");
        return 2;
    }
    const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    int found = -1;
    for (int i = 0; i < static_cast<int>(sizeof waits / sizeof waits[0]); ++i)
        if (std::strcmp(argv[1], waits[i].name) == 0) found = i;
    if (found < 0 || w <= 0 || h <= 0) return 2;
    touch_set_output(w, h, 1);
    // The controls show once a finger has touched: one touch and lift where
    // nothing is waited for.
    touch_finger(1, touch_phase::down, 0, 0, 0);
    touch_finger(1, touch_phase::up, 0, 0, 10);
    touch_set_wait(waits[found].wait);
    for (const touch_control& c : touch_controls()) std::printf("%d %d %d %d %d\n", c.key, c.r.x, c.r.y, c.r.w, c.r.h);
    return 0;
}
