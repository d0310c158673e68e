// Menu entry 8: a free drawing board for the mouse. Silent: no voice, no tone.
#include "activities/easy_draw.h"

#include <cstdint>

#include "activities/activities.h"
#include "language/language.h"
#include "mouse/mouse.h"
#include "platform/console/console.h"
#include "platform/input/keys.h"
#include "platform/input/pointer.h"
#include "platform/input/touch_wait.h"
#include "platform/surface/gfx.h"

namespace {

constexpr int16_t YELLOW = 14;
constexpr int16_t HINT_COLOUR = 13;
constexpr int16_t ERASED = 0;

constexpr const char* hint_tic_tac_toe = N_("             Try playing TIC TAC TOE.");
constexpr const char* hint_house = N_("        Try DRAWING a picture of a HOUSE.");
constexpr const char* hint_both_buttons = "Hold down both buttons while drawing, it's wild.";
// The same said for fingers, once a finger has touched the screen.
constexpr const char* hint_three_fingers = "Tap with three fingers while drawing, it's wild.";
constexpr const char* title_keys = "EASY DRAW II         Press E to ERASE SCREEN           Press  Esc  to EXIT";
constexpr const char* title_touch = "EASY DRAW II       Hold WIPE to ERASE SCREEN       Hold the HOUSE to EXIT";
constexpr const char* help_buttons = "LEFT button = SCRIBBLE * BOTH buttons = BACKGROUND * RIGHT button =";
constexpr const char* help_fingers = "FINGER = SCRIBBLE * 3 FINGERS = BACKGROUND * 2 FINGERS or HOLD =";

const char* wild_hint() { return touch_shown() ? hint_three_fingers : hint_both_buttons; }

struct board {
    int16_t pen_colour = YELLOW;
    int16_t background_index = 0;
    bool pen_up = true;
    char key = 'A';
};

// Eight lines at the right end of the help line, ending with "RIGHT button =".
void draw_pen_swatch() {
    int16_t mx = gfx_max_x(), my = gfx_max_y();
    for (int16_t k = 0; k < 8; ++k)
        gfx_line(static_cast<int16_t>(mx - 80), static_cast<int16_t>(my - 10 + k), static_cast<int16_t>(mx - 20),
                 static_cast<int16_t>(my - 10 + k));
}

void step_pen_colour(board& b) {
    b.pen_colour = static_cast<int16_t>((b.pen_colour + 1) % 16);
    gfx_set_color(b.pen_colour);
    draw_pen_swatch();
    delay_ms(200);
}

void reset_pen(board& b) {
    gfx_set_color(YELLOW);
    b.pen_colour = YELLOW;
}

void erase_board(board& b) {
    setup_draw_board();
    gfx_set_color(HINT_COLOUR);
    const char* wild = wild_hint();
    gfx_text_xy(120, 90, wild);
    delay_ms(2000);
    gfx_set_color(ERASED);
    gfx_text_xy(120, 90, wild);
    reset_pen(b);
    // The board's clearing sends the pen home to the corner; a stroke held
    // through the erase starts afresh instead of joining a line from there.
    b.pen_up = true;
    b.key = 'A';
}

void show_hints(int16_t colour, const char* wild) {
    gfx_set_color(colour);
    gfx_text_xy(120, 50, tr(hint_tic_tac_toe));
    gfx_text_xy(120, 70, tr(hint_house));
    gfx_text_xy(120, 90, tr(wild));
}

// The report is taken as one value: a report carrying two conditions at once
// matches none of these and does nothing.
void act_on_report(board& b) {
    int16_t x = mouse_state.mouse_x, y = mouse_state.mouse_y;
    int16_t buttons = mouse_state.mouse_buttons;
    switch (mouse_state.mouse_event) {
    case POINTER_MOVED:
        if (buttons & POINTER_LEFT) {
            if (b.pen_up) {
                b.pen_up = false;
                gfx_move_to(x, y);
            } else {
                mouse_hide();
                gfx_line_to(x, y);
                mouse_show();
            }
        } else if (buttons & POINTER_RIGHT) {
            step_pen_colour(b);
        } else {
            b.pen_up = true;
        }
        break;
    case POINTER_LEFT_DOWN:  // a stroke starts with a dot
        gfx_put_pixel(x, y, b.pen_colour);
        b.pen_up = true;
        gfx_move_to(x, y);
        break;
    case POINTER_LEFT_UP:
        b.pen_up = true;
        gfx_move_to(x, y);
        break;
    case POINTER_RIGHT_DOWN: step_pen_colour(b); break;
    default: break;
    }
}

// A report, then both buttons held (middle not): the background steps
// through 1 ... 13, 0.
void take_report(board& b) {
    act_on_report(b);
    if (mouse_state.mouse_buttons == 3) {
        b.background_index = static_cast<int16_t>((b.background_index + 1) % 14);
        gfx_set_background(b.background_index);
        mouse_state.mouse_buttons = 0;
    }
}

// The hints stand for a while after the board opens; a stroke a child starts
// meanwhile is drawn as it comes, in the pen's colour, not lost with them.
void draw_while_hints_stand(board& b, int ms) {
    const long until = timer_ms() + ms;
    reset_pen(b);
    while (timer_ms() < until) {
        mouse_state.mouse_event = 0;
        // Polled as the board's own loop polls: one report at a time.
        while (mouse_state.mouse_event == 0 && timer_ms() < until) key_ready();
        if (mouse_state.mouse_event != 0) take_report(b);
    }
}

}  // namespace

void setup_draw_board() {
    gfx_clear_viewport();
    if (mouse_reset() == 0) {
        gfx_set_color(YELLOW);
        gfx_text_xy(150, 100, tr("SORRY - No mouse detected."));
    }
    mouse_set_x_range(3, static_cast<int16_t>(gfx_max_x() - 3));
    mouse_set_y_range(15, static_cast<int16_t>(gfx_max_y() - 15));
    mouse_show();
    mouse_state.mouse_event = 0;
    mouse_state.mouse_buttons = 0;
    mouse_set_handler(POINTER_MOVED | POINTER_LEFT_DOWN | POINTER_LEFT_UP | POINTER_RIGHT_DOWN);
    gfx_set_background(0);
    // A right button still held from before would step the pen at once.
    while (mouse_state.mouse_buttons & POINTER_RIGHT) mouse_poll();
    mouse_state.mouse_buttons = 0;

    int16_t mx = gfx_max_x(), my = gfx_max_y();
    gfx_set_color(YELLOW);
    const bool by_touch = touch_shown();
    gfx_text_xy(20, 4, tr(by_touch ? title_touch : title_keys));
    gfx_text_xy(10, static_cast<int16_t>(my - 10), tr(by_touch ? help_fingers : help_buttons));
    gfx_set_color(15);
    gfx_rectangle(0, 0, static_cast<int16_t>(mx - 1), my);
    gfx_rectangle(1, 0, static_cast<int16_t>(mx - 2), my);
    gfx_rectangle(0, 13, static_cast<int16_t>(mx - 1), static_cast<int16_t>(my - 13));
    gfx_set_color(YELLOW);
    draw_pen_swatch();
    mouse_show();
    flush_keys();
}

void easy_draw() {
    board b;
    setup_draw_board();

    // The words chosen once: the erase must draw over the same letters.
    const char* wild = wild_hint();
    show_hints(HINT_COLOUR, wild);
    draw_while_hints_stand(b, 2500);
    show_hints(ERASED, wild);
    gfx_set_color(b.pen_colour);  // as a right button while the hints stood left it

    while (b.key != keys::esc) {
        mouse_state.mouse_event = 0;
        while (mouse_state.mouse_event == 0 && b.key != keys::esc) {
            if (key_ready()) b.key = key_upper(key_wait());
            if (b.key == 'E') erase_board(b);
        }

        take_report(b);

        if (key_ready()) b.key = key_upper(key_wait());
    }

    mouse_hide();
    mouse_reset();
    gfx_clear_viewport();
}
