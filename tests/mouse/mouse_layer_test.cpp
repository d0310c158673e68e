/*
 * Feeds made-up pointer events to the mouse layer and reads what it leaves in the global
 * mouse_state. A report is written there only for conditions the handler's mask asks for, while
 * mouse_poll fetches position and buttons without one. Because this state outlives a test, the
 * fixture releases the buttons, resets the mouse and sets ranges and handler anew each time.
 * Further tests follow the show and hide count and the arrow painted into a picture. The last one
 * switches the mouse off through the options and puts the defaults back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "mouse/mouse.h"
#include "platform/input/pointer.h"
#include "platform/run/options.h"
#include "platform/surface/pointer_arrow.h"
#include "platform/surface/surface.h"

namespace {

struct MouseLayer : ::testing::Test {
    // The order matters: the reset removes the handler, so ranges and handler are set after it,
    // and clear comes last so that nothing from the preparation looks like a report.
    void SetUp() override {
        // Let go of anything a previous test left held.
        pointer_button(POINTER_LEFT, false);
        pointer_button(POINTER_RIGHT, false);
        pointer_button(POINTER_MIDDLE, false);
        ASSERT_NE(mouse_reset(), 0);
        mouse_set_x_range(3, 636);
        mouse_set_y_range(15, 334);
        // 15 sets the four lowest condition bits. Movement, left press, left release and right
        // press are reported under it; a right release is not.
        mouse_set_handler(15);
        clear();
    }
    void TearDown() override { mouse_reset(); }
    // A report overwrites the event, so after clear an event still at 0 means that none arrived.
    // The position is left alone.
    static void clear() {
        mouse_state.mouse_event = 0;
        mouse_state.mouse_buttons = 0;
    }
};

TEST_F(MouseLayer, OneReportCarriesEveryConditionOfTheEvent) {
    pointer_event(POINTER_MOVED | POINTER_LEFT_DOWN, POINTER_LEFT, 100, 120);
    // 3 is the movement bit and the left-press bit in one report. Two separate reports would leave
    // only the later bit, since each replaces the event.
    EXPECT_EQ(mouse_state.mouse_event, 3);
    EXPECT_EQ(mouse_state.mouse_buttons, 1);
    EXPECT_EQ(mouse_state.mouse_x, 100);
    EXPECT_EQ(mouse_state.mouse_y, 120);
}

TEST_F(MouseLayer, ButtonsReportTheirConditionsAndTheButtonsHeld) {
    pointer_move(200, 100);
    EXPECT_EQ(mouse_state.mouse_event, POINTER_MOVED);
    EXPECT_EQ(mouse_state.mouse_buttons, 0);

    pointer_button(POINTER_LEFT, true);
    EXPECT_EQ(mouse_state.mouse_event, POINTER_LEFT_DOWN);
    pointer_button(POINTER_RIGHT, true);
    EXPECT_EQ(mouse_state.mouse_event, POINTER_RIGHT_DOWN);
    // The event tells only what just happened, the buttons tell everything held: left 1 plus right
    // 2 is 3.
    EXPECT_EQ(mouse_state.mouse_buttons, 3);

    // A right release is not asked for: no report at all.
    clear();
    pointer_button(POINTER_RIGHT, false);
    EXPECT_EQ(mouse_state.mouse_event, 0);
    EXPECT_EQ(mouse_state.mouse_buttons, 0);
    // The next movement shows the new button state.
    pointer_move(201, 100);
    EXPECT_EQ(mouse_state.mouse_event, POINTER_MOVED);
    EXPECT_EQ(mouse_state.mouse_buttons, 1);

    pointer_button(POINTER_LEFT, false);
    EXPECT_EQ(mouse_state.mouse_event, POINTER_LEFT_UP);
    EXPECT_EQ(mouse_state.mouse_buttons, 0);
}

TEST_F(MouseLayer, PositionStaysInTheRangesAndStandingStillIsNoMove) {
    // Each axis is held to its own range: 0 is raised to 3 and 1000 is lowered to 334.
    pointer_move(0, 1000);
    EXPECT_EQ(mouse_state.mouse_x, 3);
    EXPECT_EQ(mouse_state.mouse_y, 334);
    clear();
    // Movement is judged after the position is limited. -50,2000 becomes 3,334 again, so nothing
    // has moved.
    pointer_move(-50, 2000);  // still pinned at the same corner
    EXPECT_EQ(mouse_state.mouse_event, 0);

    // The limits are put in order, giving 400 to 500, and the pointer at 3 is brought up to 400.
    // The poll is needed to carry that into mouse_state.
    mouse_set_x_range(500, 400);  // given the wrong way round
    mouse_poll();
    EXPECT_EQ(mouse_state.mouse_x, 400);
    EXPECT_EQ(mouse_state.mouse_y, 334);
}

TEST_F(MouseLayer, PollReadsPositionAndButtonsWithoutAReport) {
    pointer_move(50, 60);
    pointer_button(POINTER_RIGHT, true);
    clear();
    // clear has just wiped the buttons, so the 2 found below was fetched by the poll.
    mouse_poll();
    EXPECT_EQ(mouse_state.mouse_event, 0);
    EXPECT_EQ(mouse_state.mouse_buttons, 2);
    EXPECT_EQ(mouse_state.mouse_x, 50);
    EXPECT_EQ(mouse_state.mouse_y, 60);
}

TEST_F(MouseLayer, ResetRemovesTheHandlerAndCentres) {
    // This takes away the handler from SetUp, so neither the movement nor the press below reaches
    // mouse_state, although the button is really held.
    mouse_reset();
    pointer_move(10, 10);
    pointer_button(POINTER_LEFT, true);
    EXPECT_EQ(mouse_state.mouse_event, 0);
    EXPECT_EQ(mouse_state.mouse_buttons, 0);

    mouse_reset();
    int x, y;
    pointer_position(&x, &y);
    surface_view view = surface_current();
    // Without a surface the centre is that of a 640 by 350 screen, 320,175. The pointer stood at
    // 10,10 before the reset, so it must have been moved there.
    int w = view.width > 0 ? view.width : 640, h = view.height > 0 ? view.height : 350;
    EXPECT_EQ(x, w / 2);
    EXPECT_EQ(y, h / 2);
}

TEST_F(MouseLayer, HandlerMaskFiltersConditions) {
    mouse_set_handler(POINTER_LEFT_DOWN);
    pointer_move(300, 200);
    EXPECT_EQ(mouse_state.mouse_event, 0);
    pointer_event(POINTER_MOVED | POINTER_LEFT_DOWN, POINTER_LEFT, 310, 200);
    // The mask drops single conditions, not the whole report: the movement is taken out and the
    // press still arrives.
    EXPECT_EQ(mouse_state.mouse_event, POINTER_LEFT_DOWN);
}

// Think of a count that is -1 after a reset, shows the pointer at 0 and never rises above it. Two
// shows stop at 0, so one hide is enough to hide it. Two hides from 0 reach -2, and one show
// brings back only -1, still hidden.
TEST_F(MouseLayer, ShowAndHideCountLikeTheDriver) {
    EXPECT_FALSE(pointer_visible());  // reset hides
    mouse_show();
    EXPECT_TRUE(pointer_visible());
    mouse_show();  // a second show changes nothing
    mouse_hide();
    EXPECT_FALSE(pointer_visible());
    mouse_show();
    EXPECT_TRUE(pointer_visible());
    mouse_hide();
    mouse_hide();
    mouse_show();
    EXPECT_FALSE(pointer_visible());  // two hides need two shows
}

// The window composes the pointer into the colour indices before scaling.
TEST_F(MouseLayer, PointerIsPaintedIntoTheCopyOnlyWhenShown) {
    const int w = 640, h = 350;
    const uint8_t fill = 7;
    std::vector<uint8_t> picture(w * h, fill);
    pointer_move(100, 100);
    paint_pointer_arrow(picture.data(), w, h, w, pointer_overlay_now());
    EXPECT_EQ(std::count(picture.begin(), picture.end(), fill), w * h);

    mouse_show();
    paint_pointer_arrow(picture.data(), w, h, w, pointer_overlay_now());
    // Pixels are addressed as row times width plus column, so the tip at 100,100 is 100 * 640 +
    // 100 = 64100.
    EXPECT_EQ(picture[100 * w + 100], 0);    // the tip's outline
    EXPECT_EQ(picture[105 * w + 102], 15);   // inside the arrow
    EXPECT_EQ(picture[99 * w + 100], fill);  // nothing above the tip
    EXPECT_EQ(picture[100 * w + 99], fill);

    // Near the edges it is cut off, never written past the picture.
    for (auto [to_x, to_y] : {std::pair{636, 334}, std::pair{639, 349}, std::pair{0, 0}}) {
        pointer_move(to_x, to_y);
        // The fixture's ranges still apply: 639,349 is held at 636,334 and 0,0 at 3,15. The checks
        // therefore use the position the overlay reports, not the one asked for.
        const pointer_overlay at = pointer_overlay_now();  // where the ranges hold it
        const int x = at.x, y = at.y;
        // The 64 extra bytes stand behind the picture, so a write past its last row changes a fill
        // value there, where the test can see it.
        std::vector<uint8_t> small(w * h + 64, fill);
        paint_pointer_arrow(small.data(), w, h, w, at);
        EXPECT_EQ(small[y * w + x], 0) << x << "," << y;
        EXPECT_TRUE(std::all_of(small.begin() + w * h, small.end(), [&](uint8_t v) { return v == fill; }))
            << x << "," << y;
        // Also catches an arrow that runs over the right edge: its pixels would continue at column
        // 0 of the next row, which is left of the tip.
        int painted = 0;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                if (small[row * w + col] != fill && (col < x || row < y)) ++painted;
        EXPECT_EQ(painted, 0) << "nothing left of or above the tip at " << x << "," << y;
    }
}

// Stands outside the fixture, whose SetUp insists that a mouse answers the reset.
TEST(MouseLayerWithoutMouse, ResetSaysNoneAndNothingElseHappens) {
    run_options no_mouse;
    no_mouse.no_mouse = true;
    set_options(no_mouse);
    // Positions left by earlier tests would spoil the checks for 0 below.
    mouse_state = {};
    EXPECT_EQ(mouse_reset(), 0);
    mouse_set_x_range(3, 636);
    mouse_set_y_range(15, 334);
    mouse_set_handler(15);
    mouse_show();
    EXPECT_FALSE(pointer_visible());
    pointer_move(100, 100);
    pointer_button(POINTER_LEFT, true);
    mouse_poll();
    EXPECT_EQ(mouse_state.mouse_event, 0);
    EXPECT_EQ(mouse_state.mouse_buttons, 0);
    EXPECT_EQ(mouse_state.mouse_x, 0);
    EXPECT_EQ(mouse_state.mouse_y, 0);
    // The options are global, so later tests would otherwise find no mouse either.
    set_options(run_options{});
}

}  // namespace
