// The touch controls and the finger rules, fed fingers as a backend does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/key_queue.h"
#include "platform/input/pointer.h"
#include "platform/input/touch.h"
#include "platform/surface/picture_scale.h"
#include "support/platform_probe.h"

namespace {

// One call of the pointer listener, its four arguments as they came.
struct report {
    int conditions, buttons, x, y;
};
// record has no object to write to, so the list sits at file scope. It outlives each test, which
// is why SetUp empties it.
std::vector<report> reports;

void record(int conditions, int buttons, int x, int y) { reports.push_back({conditions, buttons, x, y}); }

class Touch : public ::testing::Test {
protected:
    // The touch, key queue and pointer modules are reached through free functions, so a finger or
    // key left by one test would reach the next. The output is set after the reset, as in the
    // tests that reset midway. At 1366 x 768 a 4:3 picture is 1024 wide, which leaves 342 columns
    // beside it for controls.
    void SetUp() override {
        touch_reset();
        key_queue_clear();
        pointer_reset();
        reports.clear();
        touch_set_output(1366, 768, 1);
    }
    void TearDown() override {
        touch_reset();
        key_queue_clear();
        pointer_reset();
    }

    // Everything the module has for the program, one report at a time, as
    // the backends hand it over at their pumps.
    void pump(double now) {
        // The clock goes first, so that whatever falls due at now is already there for the
        // deliveries below. The loop body is empty because the reports go to the listener;
        // touch_deliver says when none is left.
        touch_tick(now);
        while (touch_deliver()) {
        }
    }

    // Empties the queue, so each call gives only the keys since the last one. Esc, code 27, comes
    // out as "\x1b".
    static std::string keys() {
        std::string got;
        queued_key k;
        while (key_queue_pop(&k)) got += static_cast<char>(k.code);
        return got;
    }

    // Looks the control up afresh, since the set changes with the wait and the output. The result
    // is a copy, so a test can go on using its rectangle after the controls have changed.
    static touch_control control(int key) {
        for (const touch_control& c : touch_controls())
            if (c.key == key) return c;
        // An ASSERT cannot be used in a function that returns a value, so a missing key is noted
        // as a failure and the test goes on with an empty control.
        ADD_FAILURE() << "no control for key " << key;
        return {};
    }

    // Presses the middle of a control and lifts after hold_ms. The tick just before the lift lets
    // a hold see its full time: tap_control(27, 100, 1500) ticks and lifts at 1600. Pointer
    // reports are not delivered here; that takes a pump.
    static void tap_control(int key, double at, double hold_ms = 50) {
        const touch_control c = control(key);
        touch_finger(1, touch_phase::down, c.r.x + c.r.w / 2, c.r.y + c.r.h / 2, at);
        touch_tick(at + hold_ms);
        touch_finger(1, touch_phase::up, c.r.x + c.r.w / 2, c.r.y + c.r.h / 2, at + hold_ms);
    }

    // The middle of the mode's pixel (x, y) of a 640 x 350 picture, in the output's pixels.
    static std::pair<int, int> at(int x, int y) {
        // (2x + 1) / 1280 is (x + 0.5) / 640 in whole numbers. With a picture 1024 wide, x = 320
        // gives 641 * 1024 / 1280 = 512 from its left edge. Aiming at the middle keeps rounding
        // from landing the finger on a neighbouring pixel.
        const pixel_rect p = letterbox_4_3(1366, 768);
        return {p.x + (2 * x + 1) * p.w / 1280, p.y + (2 * y + 1) * p.h / 700};
    }

    static void finger(long long id, touch_phase phase, int mx, int my, double now) {
        auto [x, y] = at(mx, my);
        touch_finger(id, phase, x, y, now);
    }
};

TEST_F(Touch, ControlsComeWithTheFirstTouchBesideThePictureOrOverItsEdgeAndFitAFinger) {
    // The wait alone brings out nothing: a player with only a mouse or keyboard sees no controls.
    touch_set_wait(touch_wait::digit);
    EXPECT_FALSE(touch_shown());
    EXPECT_TRUE(touch_controls().empty());
    touch_finger(1, touch_phase::down, 5, 5, 0);
    touch_finger(1, touch_phase::up, 5, 5, 10);
    ASSERT_TRUE(touch_shown());

    struct output {
        int w, h;
        double scale;
        bool beside;  // room for all of them outside the picture
    };
    // At 1920 x 1080 the picture is 1440 wide and leaves 480 columns; the upright 1170 x 2532
    // leaves its room above and below. 1024 x 768 is itself 4:3, so there the controls have to lie
    // over the picture.
    for (const output& o : {output{1366, 768, 1, true}, output{1170, 2532, 3, true}, output{1024, 768, 1, false},
                            output{1920, 1080, 1, true}}) {
        SCOPED_TRACE(std::to_string(o.w) + "x" + std::to_string(o.h));
        touch_set_output(o.w, o.h, o.scale);
        const pixel_rect picture = letterbox_4_3(o.w, o.h);
        const std::vector<touch_control> shown = touch_controls();
        ASSERT_EQ(shown.size(), 11u);  // ten digits and home
        for (const touch_control& c : shown) {
            // Sizes are in output pixels, so at scale 3 a control must be at least 144 wide and
            // high.
            EXPECT_GE(c.r.w, 48 * o.scale);
            EXPECT_GE(c.r.h, 48 * o.scale);
            // A rectangle equal to its own intersection with the output lies wholly inside it.
            EXPECT_TRUE(rect_intersection(c.r, {0, 0, o.w, o.h}) == c.r);
            if (o.beside) {
                EXPECT_TRUE(rect_intersection(c.r, picture).empty()) << c.label;
            }
            for (const touch_control& d : shown) {
                // Both loops refer into the same vector, so comparing addresses skips a control
                // only against itself.
                if (&c != &d) {
                    EXPECT_TRUE(rect_intersection(c.r, d.r).empty());
                }
            }
        }
    }
}

TEST_F(Touch, HomeSendsEscOnlyWhenHeldTwoSeconds) {
    touch_set_wait(touch_wait::digit);
    touch_finger(9, touch_phase::down, 1, 1, 0);  // the first touch: the controls show
    touch_finger(9, touch_phase::up, 1, 1, 0);
    // Held from 100 to 1600, half a second short. The pump at 2000 shows that no timer runs on
    // after the lift.
    tap_control(27, 100, 1500);
    pump(2000);
    EXPECT_EQ(keys(), "");

    const touch_control home = control(27);
    touch_finger(2, touch_phase::down, home.r.x + 2, home.r.y + 2, 3000);
    pump(4000);
    EXPECT_EQ(keys(), "");
    // Home is the last control of the list. After 1000 of the 2000 ms its progress should be near
    // 0.5.
    EXPECT_GT(touch_controls().back().progress, 0.4);
    // The two seconds are up at 5000. The finger stays down through another pump and is then
    // lifted, and still there must be one Esc, not a second for the longer hold or for the lift.
    pump(5000);
    pump(6000);
    touch_finger(2, touch_phase::up, home.r.x + 2, home.r.y + 2, 6100);
    EXPECT_EQ(keys(), "\x1b");
}

// A hold under way when its controls go (the screen moves on, or the window
// has no size for a while) fires nothing when its time comes.
TEST_F(Touch, AHoldWhoseControlsAreGoneSendsNothing) {
    const auto start_hold = [] {
        touch_set_wait(touch_wait::digit);
        touch_finger(9, touch_phase::down, 1, 1, 0);
        touch_finger(9, touch_phase::up, 1, 1, 0);
        const touch_control home = control(27);
        // Due at 2100, so the pumps at 3000 below come well after the time it would have fired.
        touch_finger(2, touch_phase::down, home.r.x + 2, home.r.y + 2, 100);
    };
    start_hold();
    touch_set_wait(touch_wait::exit_question);  // its own answers, no home
    pump(3000);
    EXPECT_EQ(keys(), "");

    // The second case starts from nothing, and needs its output set again before there are
    // controls to hold.
    touch_reset();
    touch_set_output(1366, 768, 1);
    start_hold();
    // An output without size has no place for controls, so the hold loses its own while the wait
    // stays the same.
    touch_set_output(0, 0, 1);
    pump(3000);
    EXPECT_EQ(keys(), "");
}

TEST_F(Touch, PadKeysSendOnLiftInsideAndLightForTheKeyboardToo) {
    touch_set_wait(touch_wait::digit);
    touch_finger(9, touch_phase::down, 1, 1, 0);
    touch_finger(9, touch_phase::up, 1, 1, 0);
    tap_control('5', 100);
    const touch_control seven = control('7');
    touch_finger(1, touch_phase::down, seven.r.x + 5, seven.r.y + 5, 200);
    // The finger ends 40 pixels left of the key, where another key may lie. Neither the key it
    // left nor one it slid onto may send.
    touch_finger(1, touch_phase::move, seven.r.x - 40, seven.r.y + 5, 250);  // slid off: no key
    touch_finger(1, touch_phase::up, seven.r.x - 40, seven.r.y + 5, 300);
    EXPECT_EQ(keys(), "5");

    // The key goes straight into the queue, with no finger involved; the tick after it is what
    // must notice it and light the button.
    key_queue_push('3');  // a key of the keyboard
    touch_tick(400);
    EXPECT_TRUE(control('3').lit);
    EXPECT_FALSE(control('4').lit);
    // Nothing has taken the '3' from the queue yet, so the light goes out by time and not because
    // the key was read.
    touch_tick(400 + TOUCH_LIGHT_MS + 1);
    EXPECT_FALSE(control('3').lit);
}

TEST_F(Touch, TheExitQuestionHasYesAndNoAndNoHome) {
    touch_finger(9, touch_phase::down, 1, 1, 0);
    touch_finger(9, touch_phase::up, 1, 1, 0);
    {
        // The scope sets the wait for its block and puts back the one before it, none here, as
        // checked after the block.
        touch_wait_scope asking(touch_wait::exit_question);
        std::vector<int> shown;
        for (const touch_control& c : touch_controls()) shown.push_back(c.key);
        EXPECT_EQ(shown, (std::vector<int>{'Y', 'N'}));
        // Tapped in the opposite order to the list, so "NY" shows that each button sends its own
        // key.
        tap_control('N', 10);
        tap_control('Y', 100);
    }
    EXPECT_EQ(touch_current_wait(), touch_wait::none);
    EXPECT_EQ(keys(), "NY");
}

TEST_F(Touch, ATapIsAnyKeyWhereAKeyIsAllThatIsWaitedFor) {
    touch_set_wait(touch_wait::any_key);
    // No touch came before this one: the tap that first brings out the controls counts as a key as
    // well.
    finger(1, touch_phase::down, 320, 175, 0);
    finger(1, touch_phase::up, 320, 175, 20);
    EXPECT_EQ(keys(), " ");
    touch_set_wait(touch_wait::digit);
    // The same place, but now a digit is wanted and a tap on the bare picture is none, so it must
    // not turn into a space.
    finger(1, touch_phase::down, 320, 175, 100);
    finger(1, touch_phase::up, 320, 175, 120);
    EXPECT_EQ(keys(), "");
}

TEST_F(Touch, TheMenuKeepsATapUntilItListens) {
    touch_set_wait(touch_wait::menu);
    finger(1, touch_phase::down, 200, 145, 0);
    finger(1, touch_phase::up, 200, 145, 20);
    pump(30);
    // With no listener the click has nowhere to go. It must be kept over this pump and not
    // dropped, since the next one delivers it.
    EXPECT_TRUE(reports.empty());
    pointer_set_listener(0x7F, record);
    pump(40);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().conditions, POINTER_LEFT_UP);
    // The finger went in as output pixels and comes back as the picture's own, exactly the pixel
    // aimed at.
    EXPECT_EQ(reports.back().x, 200);
    EXPECT_EQ(reports.back().y, 145);
}

// The board acts on one report at a time: each press and release must be a
// report of its own, however quick the tap.
TEST_F(Touch, OnTheBoardAQuickTapIsAPressAndAReleaseOfTheirOwn) {
    touch_set_wait(touch_wait::board);
    pointer_set_listener(0x7F, record);
    // Both events are in before the one pump, so merging them would be easy. The move comes first
    // so that the pointer is already at (100, 100) when the button goes down.
    finger(1, touch_phase::down, 100, 100, 0);
    finger(1, touch_phase::up, 100, 100, 20);
    pump(20);
    std::vector<int> conditions;
    for (const report& r : reports) conditions.push_back(r.conditions);
    EXPECT_EQ(conditions, (std::vector<int>{POINTER_MOVED, POINTER_LEFT_DOWN, POINTER_LEFT_UP}));
    EXPECT_EQ(reports[1].x, 100);
    EXPECT_EQ(reports[1].y, 100);
}

TEST_F(Touch, OnTheBoardASecondFingerDrawsNothing) {
    touch_set_wait(touch_wait::board);
    pointer_set_listener(0x7F, record);
    finger(1, touch_phase::down, 100, 100, 0);
    finger(2, touch_phase::down, 400, 100, 50);
    // The first finger draws along y = 100 from x = 100 to 200 while the second goes down the
    // column x = 400. A report made from the second finger would therefore break the check on x,
    // and most often the one on y too.
    for (int i = 1; i <= 10; ++i) {
        finger(1, touch_phase::move, 100 + 10 * i, 100, 50 + 60 * i);
        finger(2, touch_phase::move, 400, 100 + 10 * i, 50 + 60 * i);
        pump(50 + 60 * i);
    }
    finger(2, touch_phase::up, 400, 200, 800);
    finger(1, touch_phase::up, 200, 100, 810);
    pump(810);
    for (const report& r : reports) {
        EXPECT_EQ(r.y, 100);
        EXPECT_LE(r.x, 200);
        // Two fingers down together could pass for the two-finger tap, which is the right button;
        // while one of them draws it must not.
        EXPECT_EQ(r.buttons & POINTER_RIGHT, 0);
    }
    EXPECT_EQ(reports.back().conditions, POINTER_LEFT_UP);
}

TEST_F(Touch, OnTheBoardGesturesAreTheMouseButtons) {
    struct gesture {
        const char* name;
        int fingers;
        double hold_ms;
        bool moving;
        int right_presses;  // right-button presses the board sees
        bool both;          // a report with both buttons held
    };
    // Time, movement and the number of fingers decide together. 700 ms in place is a right press,
    // but the same 700 ms with the finger going 70 pixels is drawing. Three fingers give one right
    // press as well, and differ from two by a report with both buttons down.
    for (const gesture& g :
         {gesture{"long press", 1, 700, false, 1, false}, gesture{"long but moving", 1, 700, true, 0, false},
          gesture{"two-finger tap", 2, 150, false, 1, false}, gesture{"three-finger tap", 3, 150, false, 1, true},
          gesture{"a tap", 1, 100, false, 0, false}}) {
        SCOPED_TRACE(g.name);
        // The gestures share one test, so fingers, buttons and reports of the one before are
        // cleared by hand, and the output, wait and listener are set again.
        touch_reset();
        pointer_reset();
        reports.clear();
        touch_set_output(1366, 768, 1);
        touch_set_wait(touch_wait::board);
        pointer_set_listener(0x7F, record);
        for (int f = 0; f < g.fingers; ++f) finger(f + 1, touch_phase::down, 300 + 20 * f, 200, 10.0 * f);
        // Pumped every 50 ms, so that a long press can come due while the finger is still down.
        for (double t = 0; t <= g.hold_ms; t += 50) {
            if (g.moving) finger(1, touch_phase::move, 300 + static_cast<int>(t / 10), 200, t);
            pump(t);
        }
        // The fingers lift in reverse order, the first one last.
        for (int f = g.fingers - 1; f >= 0; --f) finger(f + 1, touch_phase::up, 300 + 20 * f, 200, g.hold_ms + 5);
        pump(g.hold_ms + 10);
        int right = 0;
        bool both = false;
        for (const report& r : reports) {
            // Counts presses by their condition, not by the button state, which would count a held
            // button once for each report.
            right += (r.conditions & POINTER_RIGHT_DOWN) ? 1 : 0;
            both = both || r.buttons == (POINTER_LEFT | POINTER_RIGHT);
        }
        EXPECT_EQ(right, g.right_presses);
        EXPECT_EQ(both, g.both);
        // No gesture may leave a button stuck down after the last finger is up.
        EXPECT_EQ(pointer_buttons(), 0);
    }
}

TEST_F(Touch, TheBoardsWipeButtonIsHeld) {
    touch_set_wait(touch_wait::board);
    touch_finger(9, touch_phase::down, 1, 1, 0);
    touch_finger(9, touch_phase::up, 1, 1, 0);
    // 300 ms is too short for the wipe, which throws nothing away on a stray tap.
    tap_control('E', 10, 300);
    pump(400);
    EXPECT_EQ(keys(), "");
    const touch_control wipe = control('E');
    touch_finger(3, touch_phase::down, wipe.r.x + 4, wipe.r.y + 4, 1000);
    // The finger is still down here: the key comes when the time is up, without waiting for the
    // lift.
    pump(1000 + TOUCH_WIPE_HOLD_MS + 10);
    EXPECT_EQ(keys(), "E");
}

}  // namespace

// The menu's ways out (adult control, Esc) by touch only through a held
// finger, on the pad and on the picture's entries alike.
class TouchMenuHolds : public Touch {
protected:
    void SetUp() override {
        Touch::SetUp();
        // The first function tells which pad keys need a hold, the second which key the picture's
        // entry at a height stands for. y = 320 gives Esc, 270 gives '9', 100 gives '1', and above
        // 50 there is no entry, -1.
        touch_set_menu_holds([](int key) { return key == '9' || key == 27; },
                             [](int, int y) {
                                 return y >= 300 ? 27 : y >= 250 ? '9' : y >= 50 ? '1' : -1;
                             });
        touch_set_wait(touch_wait::menu);
        touch_finger(9, touch_phase::down, 1, 1, 0);  // the first touch: the controls show
        touch_finger(9, touch_phase::up, 1, 1, 0);
        pointer_set_listener(0x7F, record);
        // Starts each test with an empty queue.
        keys();
    }
    void TearDown() override {
        // The two functions are taken away again so that they do not hold up the menu of a later
        // test.
        touch_set_menu_holds(nullptr, nullptr);
        Touch::TearDown();
    }
};

TEST_F(TouchMenuHolds, PadKeysThatLeaveAreHeldTheOthersTapped) {
    EXPECT_TRUE(control('9').held);
    EXPECT_FALSE(control('1').held);
    // 1500 ms on a held key sends nothing, while 50 ms on '1' is enough; the single "1" below
    // shows both.
    tap_control('9', 100, 1500);
    pump(1700);
    tap_control('1', 2000);
    EXPECT_EQ(keys(), "1");

    const touch_control nine = control('9');
    touch_finger(2, touch_phase::down, nine.r.x + 4, nine.r.y + 4, 3000);
    pump(4000);
    EXPECT_EQ(keys(), "");
    // 2000 ms after the press, with the finger still down. The lift that follows must not add a
    // second '9'.
    pump(5000);
    touch_finger(2, touch_phase::up, nine.r.x + 4, nine.r.y + 4, 5100);
    EXPECT_EQ(keys(), "9");
}

TEST_F(TouchMenuHolds, AnEntryThatLeavesTakesAHoldOnThePicture) {
    struct {
        int y;
        const char* key;
    } entries[] = {{320, "\x1b"}, {270, "9"}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.key);
        // Taken before the press, to tell the ring that a hold adds from the controls that were
        // there.
        const size_t controls = touch_controls().size();
        // A tap: nothing, not even a click.
        finger(1, touch_phase::down, 200, e.y, 10000);
        EXPECT_EQ(touch_controls().size(), controls + 1);  // the ring of the hold
        pump(10100);
        finger(1, touch_phase::up, 200, e.y, 10150);
        pump(10200);
        EXPECT_EQ(touch_controls().size(), controls);
        // A finger that wanders off its place lets go.
        finger(1, touch_phase::down, 200, e.y, 11000);
        // 100 pixels to the side gives the hold up for good: the pump at 14000, 3000 ms after the
        // press, finds nothing due.
        finger(1, touch_phase::move, 300, e.y, 11100);
        pump(14000);
        finger(1, touch_phase::up, 300, e.y, 14000);
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(keys(), "");
        // Held still for two seconds: the entry's key.
        finger(1, touch_phase::down, 200, e.y, 20000);
        pump(21000);
        // The ring is the last of the list; 1000 of 2000 ms is about 0.5.
        EXPECT_GT(touch_controls().back().progress, 0.4);
        EXPECT_EQ(keys(), "");
        pump(22000);
        finger(1, touch_phase::up, 200, e.y, 22100);
        EXPECT_EQ(keys(), e.key);
        // The key takes the place of the click, so the menu does not get the same choice twice.
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(touch_controls().size(), controls);
    }
    // Any other entry is a click as before.
    finger(1, touch_phase::down, 200, 100, 30000);
    finger(1, touch_phase::up, 200, 100, 30020);
    pump(30030);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().conditions, POINTER_LEFT_UP);
}

// Every key of adult control and of the progress record has a button, each
// at least a finger's 48 CSS pixels, on a laptop and on a phone.
TEST_F(Touch, EveryGrownUpsKeyHasAButtonAFingerWide) {
    // The keys are given in the order of the controls, so a button moved, missing or added fails
    // the comparison. The space in "XOD " is a key too.
    struct {
        touch_wait wait;
        std::string keys;
    } screens[] = {{touch_wait::adult, "SKPEGRHLC"},
                   {touch_wait::record, "XOD "},
                   {touch_wait::yes_no, "YN"},
                   {touch_wait::lock, "NHW"}};
    struct {
        int w, h;
        double scale;
    } outputs[] = {{1024, 768, 1}, {1366, 768, 1}, {1170, 2532, 3}};
    for (const auto& o : outputs)
        for (const auto& s : screens) {
            SCOPED_TRACE(std::to_string(o.w) + "x" + std::to_string(o.h) + " wait " +
                         std::to_string(static_cast<int>(s.wait)));
            touch_reset();
            touch_set_output(o.w, o.h, o.scale);
            touch_set_wait(s.wait);
            touch_finger(9, touch_phase::down, 1, 1, 0);
            touch_finger(9, touch_phase::up, 1, 1, 0);
            std::string shown;
            for (const touch_control& c : touch_controls()) {
                // Home is left out of the comparison by its key, but its size and place are
                // checked like the others.
                if (c.key != 27) shown += static_cast<char>(c.key);
                EXPECT_GE(std::min(c.r.w, c.r.h), 48 * o.scale) << c.label;
                EXPECT_GE(c.r.x, 0);
                EXPECT_LE(c.r.right(), o.w);
                EXPECT_GE(c.r.y, 0);
                EXPECT_LE(c.r.bottom(), o.h);
            }
            EXPECT_EQ(shown, s.keys);
        }
}

// The pen under a finger is not covered by the mouse's arrow; the arrow comes
// back when the mouse moves.
TEST_F(Touch, NoArrowUnderAFingerTheMouseBringsItBack) {
    pointer_set_listener(0x7F, record);
    pointer_show();
    touch_set_wait(touch_wait::board);
    EXPECT_TRUE(pointer_overlay_now().visible);
    finger(1, touch_phase::down, 100, 100, 0);
    finger(1, touch_phase::move, 150, 120, 50);
    pump(60);
    // Makes sure the finger's reports did arrive, so that the hidden arrow is due to them.
    ASSERT_FALSE(reports.empty());
    EXPECT_FALSE(pointer_overlay_now().visible);
    finger(1, touch_phase::up, 150, 120, 900);
    pump(910);
    // Lifting the finger is not enough to bring the arrow back.
    EXPECT_FALSE(pointer_overlay_now().visible);
    // Goes to the pointer directly, as the mouse does, past the touch module.
    pointer_move(300, 200);
    EXPECT_TRUE(pointer_overlay_now().visible);
}
