// The touch controls and the finger rules: see touch.h.
#include "platform/input/touch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <numbers>

#include "platform/input/key_queue.h"
#include "platform/input/keys.h"
#include "platform/input/pointer.h"
#include "platform/surface/picture_scale.h"
#include "platform/surface/surface.h"
#include "platform/surface/surface_state.h"

namespace {

// Turns fingers on the output into keys and pointer actions, and lays out and paints the on-screen
// controls for whatever the program is waiting for. touch_finger feeds down, move and up into
// per-finger records; keys go to the key queue, pointer actions into a queue that touch_deliver
// empties one at a time. What depends on time passing, such as holds, the long press and fading
// lights, happens in touch_tick, and touch_wake_in_ms tells how soon that is next needed. The
// state is one shared object, and controls are referred to by their index in its list, which
// lay_out rebuilds.
constexpr double KEY_CSS_PX = 56;  // a finger's key, comfortably over the 48 it needs
constexpr double MIN_CSS_PX = 48;
constexpr double GAP_CSS_PX = 8;
constexpr double SLOP_CSS_PX = 10;  // a finger moving less than this is still

struct control_spec {
    int key;
    const char* label;
    bool held;
    int span;  // cells it takes across
};

struct finger_state {
    long long id = 0;
    int x = 0, y = 0, start_x = 0, start_y = 0;
    double start_ms = 0;
    // An index into ts.controls, so it has a meaning only for the list that was current when it
    // was set.
    int control = -1;  // the control it pressed, or -1
    bool pen = false;  // the board's pen, or the menu's click
};

// A button change carries no position of its own: pointer_button acts where the pointer stands, so
// the move to the spot has to be queued before it.
struct pointer_op {
    bool button;  // a button change, else a move
    int x, y;     // mode pixels
    int which;    // POINTER_LEFT or POINTER_RIGHT
    bool down;
};

struct touch_state {
    touch_wait wait = touch_wait::none;
    int out_w = 0, out_h = 0;
    double scale = 1;
    bool seen = false;
    // Both are raised by whatever changes the controls and cleared by being read: layout_changed
    // for places and keys, dirty for anything that needs painting again.
    bool layout_changed = false, dirty = false;
    std::vector<touch_control> controls;
    std::vector<finger_state> fingers;
    std::deque<pointer_op> ops;
    // A held control: which, since when, and whether it has fired.
    int held = -1;
    double held_since = 0;
    bool fired = false;
    // Keys lit after a touch or a typed key: until when; pending ones light at the next tick.
    std::vector<std::pair<int, double>> lights;
    std::vector<int> typed;
    // The board's gesture: how many fingers it had at most, whether any moved,
    // whether a long press has already changed the pen.
    long long pen_finger = -1;
    int gesture_fingers = 0;
    bool gesture_moved = false, long_pressed = false;
    double gesture_start = 0;
    // A hold begun on a menu entry of the picture: its control's index, or -1.
    int picture_hold = -1;
    int unit = 0;  // a key's side, as laid out
};

touch_state ts;
// Set once by the menu; kept through touch_reset, which starts the fingers over.
touch_key_needs_hold menu_needs_hold = nullptr;
touch_key_at menu_key_at = nullptr;

bool menu_key_needs_hold(int key) { return menu_needs_hold && menu_needs_hold(key); }

// The wait is tested along with the key because 'E' is also a key of the adult screen. Holds other
// than the board's wipe, menu entries included, take the home button's time.
double hold_ms(const touch_control& c) {
    return ts.wait == touch_wait::board && c.key == 'E' ? TOUCH_WIPE_HOLD_MS : TOUCH_HOME_HOLD_MS;
}

const control_spec pad[] = {{'1', "1", false, 1}, {'2', "2", false, 1}, {'3', "3", false, 1}, {'4', "4", false, 1},
                            {'5', "5", false, 1}, {'6', "6", false, 1}, {'7', "7", false, 1}, {'8', "8", false, 1},
                            {'9', "9", false, 1}, {'0', "0", false, 1}};

// What each wait shows in the controls' zone (the home button aside).
std::vector<control_spec> zone_controls(touch_wait wait) {
    std::vector<control_spec> specs;
    switch (wait) {
    case touch_wait::menu:
    case touch_wait::digit:
    case touch_wait::any_key: specs.assign(std::begin(pad), std::end(pad)); break;
    case touch_wait::line:
        specs.assign(std::begin(pad), std::end(pad));
        specs.push_back({'-', "-", false, 1});
        specs.push_back({8, "\x1b", false, 1});  // back: the font's left arrow
        specs.push_back({13, "ENTER", false, 2});
        break;
    case touch_wait::adult:
        specs = {{'S', "S VOICE", false, 2},     {'K', "K REWARDS", false, 2}, {'P', "P PHONE", false, 2},
                 {'E', "E EMERGENCY", false, 2}, {'G', "G LOCK", false, 2},    {'R', "R RECORD", false, 2},
                 {'H', "H PRACTICE", false, 2},  {'L', "L LEVEL", false, 2},   {'C', "C CHILD", false, 2}};
        break;
    case touch_wait::record:
        specs = {{'X', "X ERASE", false, 2},
                 {'O', "O RECORDING", false, 2},
                 {'D', "D DETAIL", false, 2},
                 {' ', "BACK", false, 2}};
        break;
    case touch_wait::yes_no: specs = {{'Y', "YES", false, 2}, {'N', "NO", false, 2}}; break;
    case touch_wait::lock:
        specs = {{'N', "N NONE", false, 2}, {'H', "H HOLD 9", false, 2}, {'W', "W WORD", false, 2}};
        break;
    case touch_wait::board: specs = {{'E', "WIPE", true, 2}}; break;
    case touch_wait::exit_question: specs = {{'Y', "YES", false, 2}, {'N', "NO", false, 2}}; break;
    case touch_wait::none: break;
    }
    // The digit and any_key waits share the same pad, but only on the menu may a digit turn into a
    // hold; there it gets a ring and its key goes from touch_tick instead of on the lift.
    if (wait == touch_wait::menu)
        for (control_spec& s : specs) s.held = s.held || menu_key_needs_hold(s.key);
    return specs;
}

// Rebuilds the list of controls from the wait, the output size and the scale. The old list is kept
// until the end, to tell a real change of layout from a rebuild that gives the same result.
void lay_out() {
    std::vector<touch_control> old = ts.controls;
    ts.controls.clear();
    ts.held = -1;  // what it held is gone with the old controls, even when none are laid out
    ts.picture_hold = -1;
    // No controls before the first touch or without an output size. The change is reported only if
    // there were some before, so that their places can be cleared.
    if (!ts.seen || ts.out_w <= 0 || ts.out_h <= 0) {
        if (!old.empty()) ts.layout_changed = true;
        return;
    }
    const pixel_rect picture = letterbox_4_3(ts.out_w, ts.out_h);
    const int gap = std::max(2, static_cast<int>(std::lround(GAP_CSS_PX * ts.scale)));
    int unit = static_cast<int>(std::lround(KEY_CSS_PX * ts.scale));
    const std::vector<control_spec> specs = zone_controls(ts.wait);

    // Side by side the cells of a row, as many rows as it takes.
    const int right_room = ts.out_w - picture.right(), bottom_room = ts.out_h - picture.bottom();
    // These screens have worded keys two cells across, so their column counts are even: two beside
    // the picture, four below it.
    const bool wide = ts.wait == touch_wait::adult || ts.wait == touch_wait::board ||
                      ts.wait == touch_wait::exit_question || ts.wait == touch_wait::record ||
                      ts.wait == touch_wait::yes_no || ts.wait == touch_wait::lock;
    int cells = 0;
    for (const control_spec& s : specs) cells += s.span;
    // The zone: the side margin if a column of two cells fits there, else the
    // margin below if a row fits there, else over the picture's right edge.
    enum { side, below, over } zone = over;
    int cols = wide ? 2 : (cells > 10 ? 3 : 2);
    // Room for two keys and the gaps around them: at scale 1 that is 2 * 56 + 3 * 8 = 136 pixels.
    // Below the picture, worded keys are content with one row, 56 + 2 * 8 = 72.
    if (right_room >= 2 * unit + 3 * gap) {
        zone = side;
    } else if (bottom_room >= 2 * unit + 3 * gap || (wide && bottom_room >= unit + 2 * gap)) {
        zone = below;
        // The line pad has 14 cells, ten digits, minus, back and a double ENTER, so it takes two
        // rows of seven; the plain ten digits take two rows of five.
        cols = wide ? 4 : (cells > 10 ? 7 : 5);
    }
    int rows = 0;
    // Counts rows by the same wrapping rule as the placing loop further down. The two have to
    // agree, since the grid's height, and so its centring, comes from this count.
    for (int used = 0, i = 0; i < static_cast<int>(specs.size()); ++i) {
        if (used == 0) ++rows;
        used += specs[i].span;
        if (used >= cols)
            used = 0;
        else if (i + 1 < static_cast<int>(specs.size()) && used + specs[i + 1].span > cols)
            used = 0;
    }
    // Smaller keys where the output is small, never under a finger's 48 CSS
    // pixels while that fits at all.
    const int height_for = zone == below ? bottom_room : ts.out_h;
    const int width_for = zone == side ? right_room : ts.out_w;
    const int min_unit = static_cast<int>(std::lround(MIN_CSS_PX * ts.scale));
    if (rows > 0) {
        int fit_h = (height_for - (rows + 1) * gap) / rows;
        int fit_w = (width_for - (cols + 1) * gap) / cols;
        // Shrinks the key to what fits, but not below the smaller of the 48 px floor and twice the
        // fitting size. At scale 1 a fit of 50 gives 50, a fit of 30 gives 48 and a fit of 20
        // gives 40; in the last two cases the grid is larger than its room.
        unit = std::max(std::min({unit, fit_h, fit_w}), std::min(min_unit, std::min(fit_h, fit_w) * 2));
        // On a tiny output the gaps alone can use up the room and make the fits zero or negative;
        // this keeps the sides positive.
        unit = std::max(unit, 8);
    }
    ts.unit = unit;
    // The two answers of the exit question are half as tall again as other keys: a unit of 56
    // gives 84.
    const int tall = wide && ts.wait == touch_wait::exit_question ? unit * 3 / 2 : unit;
    const int grid_w = cols * unit + (cols - 1) * gap, grid_h = rows * tall + (rows - 1) * gap;
    int gx = 0, gy = 0;
    switch (zone) {
    case side:
        gx = picture.right() + (right_room - grid_w) / 2;
        gy = (ts.out_h - grid_h) / 2;
        break;
    case below:
        gx = (ts.out_w - grid_w) / 2;
        gy = picture.bottom() + (bottom_room - grid_h) / 2;
        break;
    case over:
        gx = ts.out_w - grid_w - gap;
        gy = (ts.out_h - grid_h) / 2;
        break;
    }
    int col = 0, row = 0;
    for (size_t i = 0; i < specs.size(); ++i) {
        const control_spec& s = specs[i];
        if (col + s.span > cols) {
            col = 0;
            ++row;
        }
        touch_control c{};
        // A key over several cells also covers the gaps between them: two cells of 56 with a gap
        // of 8 make 120.
        c.r = {gx + col * (unit + gap), gy + row * (tall + gap), s.span * unit + (s.span - 1) * gap, tall};
        c.key = s.key;
        c.label = s.label;
        c.held = s.held;
        ts.controls.push_back(c);
        col += s.span;
        if (col >= cols) {
            col = 0;
            ++row;
        }
    }
    // The home button, in the top left corner; not while the exit question
    // asks, which has its own answers.
    if (ts.wait != touch_wait::exit_question) {
        touch_control home{};
        home.r = {gap, gap, unit, unit};
        home.key = keys::esc;
        home.label = "\x7f";  // the font's house
        home.held = true;
        ts.controls.push_back(home);
    }
    // Only place and key count as layout. The picture may still differ, for instance when a menu
    // key becomes a hold, so dirty is set in either case.
    bool same = old.size() == ts.controls.size();
    for (size_t i = 0; same && i < old.size(); ++i)
        same = old[i].r == ts.controls[i].r && old[i].key == ts.controls[i].key;
    if (!same) ts.layout_changed = true;
    ts.dirty = true;
}

// The first match wins. Zone keys come before the home button in the list, so where a small output
// makes them overlap, the zone key gets the finger.
int control_at(int x, int y) {
    for (size_t i = 0; i < ts.controls.size(); ++i) {
        const pixel_rect& r = ts.controls[i].r;
        if (x >= r.x && x < r.right() && y >= r.y && y < r.bottom()) return static_cast<int>(i);
    }
    return -1;
}

bool on_picture(int x, int y) {
    // The output size is 0 until touch_set_output has been called; at least 1 keeps the letterbox
    // from being asked about an empty area.
    const pixel_rect p = letterbox_4_3(std::max(ts.out_w, 1), std::max(ts.out_h, 1));
    return x >= p.x && x < p.right() && y >= p.y && y < p.bottom();
}

// Scales a point of the output to the mode's pixels: 480 pixels into a picture 960 wide is x = 320
// in a 640 wide mode. A pen finger may leave the picture while it draws, and the clamp then holds
// it at the edge.
void to_mode(int x, int y, int* mx, int* my) {
    const pixel_rect p = letterbox_4_3(std::max(ts.out_w, 1), std::max(ts.out_h, 1));
    surface_view view = surface_current();
    const int mw = view.width > 0 ? view.width : 640, mh = view.height > 0 ? view.height : 350;
    *mx = std::clamp(static_cast<int>(std::floor(static_cast<double>(x - p.x) * mw / std::max(p.w, 1))), 0, mw - 1);
    *my = std::clamp(static_cast<int>(std::floor(static_cast<double>(y - p.y) * mh / std::max(p.h, 1))), 0, mh - 1);
}

// Moves one after another keep only the last: the pointer goes there.
void queue_move(int x, int y) {
    int mx, my;
    to_mode(x, y, &mx, &my);
    // Only a move at the very end of the queue is replaced. A button change after it seals it, so
    // a press keeps the place it was made at however far the finger goes before delivery.
    if (!ts.ops.empty() && !ts.ops.back().button)
        ts.ops.back() = {false, mx, my, 0, false};
    else
        ts.ops.push_back({false, mx, my, 0, false});
}

void queue_button(int which, bool down) { ts.ops.push_back({true, 0, 0, which, down}); }

// Keeps one entry per key. A repeated key extends its light and cannot shorten it.
void light(int key, double until) {
    for (auto& l : ts.lights)
        if (l.first == key) {
            l.second = std::max(l.second, until);
            return;
        }
    ts.lights.push_back({key, until});
}

finger_state* find_finger(long long id) {
    for (finger_state& f : ts.fingers)
        if (f.id == id) return &f;
    return nullptr;
}

bool still(const finger_state& f) {
    const double slop = SLOP_CSS_PX * ts.scale;
    return std::hypot(f.x - f.start_x, f.y - f.start_y) <= slop;
}

// A finger on an entry that needs a hold: a ring above the finger (where it
// can be seen) fills, and the entry's key goes when it is full.
bool start_picture_hold(finger_state& f) {
    // One ring at a time: while a hold is under way, a second finger gets no ring and is handled
    // as an ordinary menu click.
    if (!menu_key_at || ts.picture_hold >= 0) return false;
    int mx, my;
    to_mode(f.x, f.y, &mx, &my);
    const int key = menu_key_at(mx, my);
    if (key < 0 || !menu_key_needs_hold(key)) return false;
    const int side = std::max(ts.unit, 8);
    touch_control ring{};
    // The ring's lower edge is half a side above the finger: for y = 300 and a side of 56 it spans
    // 216 to 272. Near the top of the output it stops at 0 and comes closer to the finger.
    ring.r = {f.x - side / 2, std::max(0, f.y - side * 3 / 2), side, side};
    ring.key = key;
    ring.label = "";
    ring.held = true;
    ts.controls.push_back(ring);
    ts.picture_hold = static_cast<int>(ts.controls.size()) - 1;
    f.control = ts.picture_hold;
    ts.held = ts.picture_hold;
    ts.held_since = f.start_ms;
    ts.fired = false;
    ts.layout_changed = ts.dirty = true;
    return true;
}

void end_picture_hold() {
    if (ts.picture_hold < 0) return;
    if (ts.held == ts.picture_hold) ts.held = -1;
    // The ring was added after all the laid out controls, so removing it leaves the other indices
    // as they were.
    ts.controls.erase(ts.controls.begin() + ts.picture_hold);
    ts.picture_hold = -1;
    ts.layout_changed = ts.dirty = true;
}

void finger_down(long long id, int x, int y, double now) {
    finger_state f;
    f.id = id;
    f.x = f.start_x = x;
    f.y = f.start_y = y;
    f.start_ms = now;
    f.control = control_at(x, y);
    if (f.control >= 0) {
        ts.dirty = true;
        if (ts.controls[static_cast<size_t>(f.control)].held) {
            ts.held = f.control;
            ts.held_since = now;
            ts.fired = false;
        }
    } else if (on_picture(x, y)) {
        switch (ts.wait) {
        case touch_wait::board:
            // The first finger on the board is the pen and presses at once, before it is known
            // whether a tap, a stroke or a long press follows. finger_up and touch_tick correct
            // for that by releasing the left button first where it must not count.
            if (ts.pen_finger < 0) {
                ts.pen_finger = id;
                f.pen = true;
                ts.gesture_fingers = 1;
                ts.gesture_moved = false;
                ts.long_pressed = false;
                ts.gesture_start = now;
                queue_move(x, y);
                queue_button(POINTER_LEFT, true);
            } else if (now - ts.gesture_start <= TOUCH_TAP_MS) {
                int down = 0;
                // The new finger is not in the list yet, hence the added one, and fingers on
                // controls are left out. The maximum is kept because fingers may lift one by one
                // before the pen does.
                for (const finger_state& g : ts.fingers) down += g.control < 0 ? 1 : 0;
                ts.gesture_fingers = std::max(ts.gesture_fingers, down + 1);
            }
            break;
        case touch_wait::menu:
            if (start_picture_hold(f)) break;
            if (ts.pen_finger < 0) {
                ts.pen_finger = id;
                f.pen = true;
                queue_move(x, y);
                queue_button(POINTER_LEFT, true);
            }
            break;
        case touch_wait::any_key:
            // Sent on touching down, not on lifting, and only for the first finger, so a whole
            // hand on the picture gives one key.
            if (ts.fingers.empty()) key_queue_push(' ');
            break;
        default: break;
        }
    }
    ts.fingers.push_back(f);
}

void finger_move(finger_state& f, int x, int y) {
    f.x = x;
    f.y = y;
    if (f.control >= 0 && f.control == ts.picture_hold) {
        // The ring stands above the finger: a finger that wanders lets go.
        if (std::hypot(x - f.start_x, y - f.start_y) > ts.unit / 2.0) {
            end_picture_hold();
            f.control = -1;
        }
        return;
    }
    if (f.control >= 0) {
        // Slid off its control: let go without sending.
        if (control_at(x, y) != f.control) {
            if (ts.held == f.control) ts.held = -1;
            f.control = -1;
            ts.dirty = true;
        }
        return;
    }
    // Once set this stays for the gesture, so a finger that wanders off and returns to its start
    // is neither a tap nor a long press.
    if (!still(f)) ts.gesture_moved = true;
    if (f.pen && !ts.long_pressed && ts.wait == touch_wait::board) queue_move(x, y);
}

void finger_up(finger_state& f, int x, int y, double now, bool cancelled) {
    if (f.control >= 0 && f.control == ts.picture_hold) {
        end_picture_hold();
        return;
    }
    if (f.control >= 0) {
        const touch_control& c = ts.controls[static_cast<size_t>(f.control)];
        // A plain key goes on lifting, and only if the finger is still on it, so sliding off takes
        // the touch back. A held control sends nothing here; touch_tick sends its key when the
        // time is full.
        if (!c.held && !cancelled && control_at(x, y) == f.control) {
            key_queue_push(c.key);
            light(c.key, now + TOUCH_LIGHT_MS);
        }
        if (ts.held == f.control) ts.held = -1;
        ts.dirty = true;
        return;
    }
    if (!f.pen) return;
    ts.pen_finger = -1;
    // The menu gets no moves while the finger travels; the release is placed where the finger
    // lifts, so that point decides the click's end.
    if (ts.wait == touch_wait::menu) {
        queue_move(x, y);
        queue_button(POINTER_LEFT, false);
        return;
    }
    if (ts.long_pressed) return;  // the pen was let go when the long press changed its colour
    const bool tap = !cancelled && !ts.gesture_moved && now - ts.gesture_start <= TOUCH_TAP_MS;
    if (tap && ts.gesture_fingers == 2) {
        // Two fingers tapped: the right button, as for the pen's colour.
        queue_button(POINTER_LEFT, false);
        queue_button(POINTER_RIGHT, true);
        queue_button(POINTER_RIGHT, false);
    } else if (tap && ts.gesture_fingers >= 3) {
        // Three: both buttons at once, the background.
        queue_button(POINTER_RIGHT, true);
        queue_button(POINTER_RIGHT, false);
        queue_button(POINTER_LEFT, false);
    } else {
        // A cancelled finger's last position is not used, but the button is released all the same,
        // or the pen would stay down.
        if (!cancelled) queue_move(x, y);
        queue_button(POINTER_LEFT, false);
    }
}

}  // namespace

void touch_set_wait(touch_wait wait) {
    if (wait == ts.wait) return;
    ts.wait = wait;
    // A finger on the old screen's controls or pen is let go of.
    for (finger_state& f : ts.fingers) {
        f.control = -1;
        if (f.pen) {
            f.pen = false;
            // Without the release the pointer would keep its left button into the next screen.
            // After a long press the button is already up, and pointer_button ignores the second
            // release.
            queue_button(POINTER_LEFT, false);
        }
    }
    ts.pen_finger = -1;
    lay_out();
}

touch_wait touch_current_wait() { return ts.wait; }

void touch_set_menu_holds(touch_key_needs_hold needs_hold, touch_key_at key_at) {
    menu_needs_hold = needs_hold;
    menu_key_at = key_at;
    lay_out();
}

void touch_set_output(int out_w, int out_h, double pixels_per_css_px) {
    if (out_w == ts.out_w && out_h == ts.out_h && pixels_per_css_px == ts.scale) return;
    ts.out_w = out_w;
    ts.out_h = out_h;
    ts.scale = pixels_per_css_px > 0 ? pixels_per_css_px : 1;
    lay_out();
}

void touch_finger(long long finger, touch_phase phase, int x, int y, double now_ms) {
    // The first touch brings up the controls, and they are laid out before the finger is looked
    // at, so this same touch can already press one.
    if (!ts.seen) {
        ts.seen = true;
        lay_out();
    }
    finger_state* f = find_finger(finger);
    switch (phase) {
    case touch_phase::down:
        // Ended as cancelled, so no key is sent for it but a pen's button is released. This has to
        // come before the erase, since f points into the list.
        if (f) finger_up(*f, x, y, now_ms, true);  // a lost lift
        ts.fingers.erase(
            std::remove_if(ts.fingers.begin(), ts.fingers.end(), [&](const finger_state& g) { return g.id == finger; }),
            ts.fingers.end());
        finger_down(finger, x, y, now_ms);
        break;
    case touch_phase::move:
        if (f) finger_move(*f, x, y);
        break;
    case touch_phase::up:
    case touch_phase::cancel:
        if (!f) break;
        finger_up(*f, x, y, now_ms, phase == touch_phase::cancel);
        ts.fingers.erase(
            std::remove_if(ts.fingers.begin(), ts.fingers.end(), [&](const finger_state& g) { return g.id == finger; }),
            ts.fingers.end());
        break;
    }
}

bool touch_tick(double now_ms) {
    // Typed keys wait for the tick because their light is timed from its clock; touch_note_key
    // makes no use of the time it is given.
    for (int key : ts.typed) light(key, now_ms + TOUCH_LIGHT_MS);
    if (!ts.typed.empty()) ts.dirty = true;
    ts.typed.clear();
    if (ts.held >= 0 && !ts.fired) {
        const touch_control& c = ts.controls[static_cast<size_t>(ts.held)];
        if (now_ms - ts.held_since >= hold_ms(c)) {
            // Stays set until another hold begins, so a finger that keeps pressing sends the key
            // once.
            ts.fired = true;
            key_queue_push(c.key);
        }
        ts.dirty = true;
    }
    // A still finger held on the board: the pen's colour, as the right button.
    if (ts.wait == touch_wait::board && ts.pen_finger >= 0 && !ts.long_pressed && ts.gesture_fingers == 1 &&
        !ts.gesture_moved && now_ms - ts.gesture_start >= TOUCH_LONG_PRESS_MS) {
        ts.long_pressed = true;
        queue_button(POINTER_LEFT, false);
        queue_button(POINTER_RIGHT, true);
        queue_button(POINTER_RIGHT, false);
    }
    const size_t before = ts.lights.size();
    ts.lights.erase(std::remove_if(ts.lights.begin(), ts.lights.end(),
                                   [&](const std::pair<int, double>& l) { return l.second <= now_ms; }),
                    ts.lights.end());
    if (ts.lights.size() != before) ts.dirty = true;
    // The progress of a hold shows on its ring.
    for (size_t i = 0; i < ts.controls.size(); ++i) {
        touch_control& c = ts.controls[i];
        double progress = 0;
        if (static_cast<int>(i) == ts.held) {
            progress = std::clamp((now_ms - ts.held_since) / hold_ms(c), 0.0, 1.0);
        }
        bool lit = static_cast<int>(i) == ts.held;
        for (const finger_state& f : ts.fingers) lit = lit || f.control == static_cast<int>(i);
        // Held controls do not light for a typed key; on them a light means that a finger is
        // pressing.
        for (const auto& l : ts.lights) lit = lit || (l.first == c.key && !c.held);
        c.progress = progress;
        c.lit = lit;
    }
    return ts.dirty;
}

bool touch_deliver() {
    if (ts.ops.empty()) return false;
    // A tap on the menu before it listens (while it is drawn and greets)
    // waits for it, as a key would in the type-ahead buffer.
    if (ts.wait == touch_wait::menu && !pointer_listening()) return false;
    // Copied and taken off the queue before it is played, because the pointer code calls the
    // listener directly and a nested call must not find the same action again.
    const pointer_op op = ts.ops.front();
    ts.ops.pop_front();
    // pointer_event copies this flag with each report to decide whether the arrow is drawn. It
    // goes off again right after, so a mouse report that follows brings the arrow back.
    pointer_reports_from_finger(true);
    if (op.button)
        pointer_button(op.which, op.down);
    else
        pointer_move(op.x, op.y);
    pointer_reports_from_finger(false);
    return true;
}

// How long the caller may sleep before touch_tick or touch_deliver has work: 0 with something
// queued, else the nearest of the ring's next step, the long press and the end of a light. With
// none of these ahead it is 1e9.
double touch_wake_in_ms(double now_ms) {
    if (!ts.ops.empty() || !ts.typed.empty()) return 0;
    double wake = 1e9;
    if (ts.held >= 0 && !ts.fired) wake = 33;  // the ring fills smoothly
    if (ts.wait == touch_wait::board && ts.pen_finger >= 0 && !ts.long_pressed && !ts.gesture_moved)
        wake = std::min(wake, std::max(0.0, ts.gesture_start + TOUCH_LONG_PRESS_MS - now_ms));
    for (const auto& l : ts.lights) wake = std::min(wake, std::max(0.0, l.second - now_ms));
    return wake;
}

void touch_note_key(int code, double) {
    if (!ts.seen) return;
    // The controls carry capital letters, so a typed 'y' (121) has to become 'Y' (89) to light its
    // key.
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    ts.typed.push_back(code);
}

bool touch_shown() { return ts.seen; }

std::vector<touch_control> touch_controls() { return ts.controls; }

// Reading clears the flag, so a change is told once, to the first caller that asks; dirty works
// the same way below.
bool touch_layout_changed() {
    const bool changed = ts.layout_changed;
    ts.layout_changed = false;
    return changed;
}

bool touch_controls_dirty() {
    const bool dirty = ts.dirty;
    ts.dirty = false;
    return dirty;
}

// The output size and scale go too, so no controls are laid out until touch_set_output has given
// them again and a finger has touched.
void touch_reset() { ts = touch_state{}; }

// ---- Drawing, in the program's colours and its 8 x 8 font.

namespace {

constexpr uint32_t FACE = 0x0000AA, LABEL = 0xFFFF55, LIGHT_EDGE = 0xFFFFFF, DARK_EDGE = 0x555555, RING_DONE = 0xFFFF55,
                   RING_LEFT = 0x5555FF;

// Clips to the output, so callers may pass rectangles that stick out. The pitch counts pixels, not
// bytes, as it is added to a pointer to 32-bit values.
void fill(uint32_t* px, int pitch, int out_w, int out_h, pixel_rect r, uint32_t colour) {
    r = rect_intersection(r, {0, 0, out_w, out_h});
    for (int y = r.y; y < r.bottom(); ++y)
        std::fill(px + static_cast<size_t>(y) * pitch + r.x, px + static_cast<size_t>(y) * pitch + r.right(), colour);
}

void paint_control(uint32_t* px, int pitch, int out_w, int out_h, const touch_control& c, touch_colour_map map,
                   const void* context) {
    const uint32_t face = map(c.lit ? LABEL : FACE, context), label = map(c.lit ? FACE : LABEL, context);
    const int edge = std::max(1, std::min(c.r.w, c.r.h) / 24);
    // Painted from the back forwards: the dark layer stays visible at the right and bottom, the
    // light one at the top and left, which makes the key look raised.
    fill(px, pitch, out_w, out_h, c.r, map(DARK_EDGE, context));
    fill(px, pitch, out_w, out_h, {c.r.x, c.r.y, c.r.w - edge, c.r.h - edge}, map(LIGHT_EDGE, context));
    const pixel_rect inner{c.r.x + edge, c.r.y + edge, c.r.w - 2 * edge, c.r.h - 2 * edge};
    fill(px, pitch, out_w, out_h, inner, face);

    // The ring of a held button, filling clockwise from the top.
    if (c.held) {
        const double cx = inner.x + inner.w / 2.0, cy = inner.y + inner.h / 2.0;
        const double outer = std::min(inner.w, inner.h) * 0.46, thick = std::max(2.0, outer * 0.16);
        const pixel_rect box = rect_intersection(inner, {0, 0, out_w, out_h});
        for (int y = box.y; y < box.bottom(); ++y)
            for (int x = box.x; x < box.right(); ++x) {
                // Measured from the pixel's centre, hence the half. Pixels outside the band
                // between the outer radius and the ring's thickness are skipped.
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::hypot(dx, dy);
                if (d > outer || d < outer - thick) continue;
                // With these arguments the angle is 0 at the top and grows clockwise: the right
                // side gives 0.25, the bottom 0.5, and the left -0.25, which the next line makes
                // 0.75. A progress of 0.5 thus fills the right half.
                double turn = std::atan2(dx, -dy) / (2 * std::numbers::pi);
                if (turn < 0) turn += 1;
                px[static_cast<size_t>(y) * pitch + x] = map(turn < c.progress ? RING_DONE : RING_LEFT, context);
            }
    }

    const int len = static_cast<int>(std::strlen(c.label));
    // The ring of a picture hold has an empty label, and the size below divides by the length.
    if (len == 0) return;
    const int room =
        c.held ? static_cast<int>(std::min(inner.w, inner.h) * 0.55) : std::min(inner.w * 4 / 5, inner.h * 2 / 3 * len);
    // Whole multiples of the 8 x 8 glyph only. "YES" on a key of 120 x 56 has 116 x 52 inside its
    // edges and a room of 92, so k is the smaller of 92 / 24 = 3 and 34 / 8 = 4, and the text is
    // 72 x 24.
    const int k = std::max(1, std::min(room / (8 * len), inner.h * 2 / 3 / 8));
    const int tx = inner.x + (inner.w - 8 * k * len) / 2, ty = inner.y + (inner.h - 8 * k) / 2;
    for (int i = 0; i < len; ++i) {
        const uint8_t* rows = surface_glyph(static_cast<unsigned char>(c.label[i]));
        for (int gy = 0; gy < 8; ++gy)
            for (int gx = 0; gx < 8; ++gx)
                if (rows[gy] & (0x80 >> gx))
                    fill(px, pitch, out_w, out_h, {tx + (i * 8 + gx) * k, ty + gy * k, k, k}, label);
    }
}

}  // namespace

std::vector<pixel_rect> touch_paint(uint32_t* pixels, int pitch, int out_w, int out_h, touch_colour_map map,
                                    const void* context) {
    std::vector<pixel_rect> drawn;
    if (!ts.seen) return drawn;
    for (const touch_control& c : ts.controls) {
        paint_control(pixels, pitch, out_w, out_h, c, map, context);
        // The caller gets the areas as clipped to the output; a control wholly outside it is left
        // out.
        const pixel_rect r = rect_intersection(c.r, {0, 0, out_w, out_h});
        if (!r.empty()) drawn.push_back(r);
    }
    return drawn;
}

const screen_overlay& touch_overlay() {
    static const screen_overlay overlay{touch_shown, touch_layout_changed, touch_controls_dirty, touch_paint};
    return overlay;
}
