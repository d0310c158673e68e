#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "mouse/mouse.h"
#include "platform/options.h"
#include "platform/input/pointer.h"
#include "platform/surface/surface.h"

namespace {

struct MouseLayer : ::testing::Test {
    void SetUp() override {
        // Let go of anything a previous test left held.
        pointer_button(POINTER_LEFT, false);
        pointer_button(POINTER_RIGHT, false);
        pointer_button(POINTER_MIDDLE, false);
        ASSERT_NE(mouse_reset(), 0);
        mouse_set_x_range(3, 636);
        mouse_set_y_range(15, 334);
        mouse_set_handler(15);
        clear();
    }
    void TearDown() override { mouse_reset(); }
    static void clear() {
        mouse_state.mouse_event = 0;
        mouse_state.mouse_buttons = 0;
    }
};

TEST_F(MouseLayer, OneReportCarriesEveryConditionOfTheEvent) {
    pointer_event(POINTER_MOVED | POINTER_LEFT_DOWN, POINTER_LEFT, 100, 120);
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
    pointer_move(0, 1000);
    EXPECT_EQ(mouse_state.mouse_x, 3);
    EXPECT_EQ(mouse_state.mouse_y, 334);
    clear();
    pointer_move(-50, 2000);   // still pinned at the same corner
    EXPECT_EQ(mouse_state.mouse_event, 0);

    mouse_set_x_range(500, 400);   // given the wrong way round
    mouse_poll();
    EXPECT_EQ(mouse_state.mouse_x, 400);
    EXPECT_EQ(mouse_state.mouse_y, 334);
}

TEST_F(MouseLayer, PollReadsPositionAndButtonsWithoutAReport) {
    pointer_move(50, 60);
    pointer_button(POINTER_RIGHT, true);
    clear();
    mouse_poll();
    EXPECT_EQ(mouse_state.mouse_event, 0);
    EXPECT_EQ(mouse_state.mouse_buttons, 2);
    EXPECT_EQ(mouse_state.mouse_x, 50);
    EXPECT_EQ(mouse_state.mouse_y, 60);
}

TEST_F(MouseLayer, ResetRemovesTheHandlerAndCentres) {
    mouse_reset();
    pointer_move(10, 10);
    pointer_button(POINTER_LEFT, true);
    EXPECT_EQ(mouse_state.mouse_event, 0);
    EXPECT_EQ(mouse_state.mouse_buttons, 0);

    mouse_reset();
    int x, y;
    pointer_position(&x, &y);
    surface_view view = surface_current();
    int w = view.width > 0 ? view.width : 640, h = view.height > 0 ? view.height : 350;
    EXPECT_EQ(x, w / 2);
    EXPECT_EQ(y, h / 2);
}

TEST_F(MouseLayer, HandlerMaskFiltersConditions) {
    mouse_set_handler(POINTER_LEFT_DOWN);
    pointer_move(300, 200);
    EXPECT_EQ(mouse_state.mouse_event, 0);
    pointer_event(POINTER_MOVED | POINTER_LEFT_DOWN, POINTER_LEFT, 310, 200);
    EXPECT_EQ(mouse_state.mouse_event, POINTER_LEFT_DOWN);
}

TEST_F(MouseLayer, ShowAndHideCountLikeTheDriver) {
    EXPECT_FALSE(pointer_visible());   // reset hides
    mouse_show();
    EXPECT_TRUE(pointer_visible());
    mouse_show();                      // a second show changes nothing
    mouse_hide();
    EXPECT_FALSE(pointer_visible());
    mouse_show();
    EXPECT_TRUE(pointer_visible());
    mouse_hide();
    mouse_hide();
    mouse_show();
    EXPECT_FALSE(pointer_visible());   // two hides need two shows
}

TEST_F(MouseLayer, PointerIsPaintedIntoTheCopyOnlyWhenShown) {
    const int w = 640, h = 350;
    const uint32_t fill = 0x123456;
    std::vector<uint32_t> picture(w * h, fill);
    pointer_move(100, 100);
    pointer_paint(picture.data(), w, h, w);
    EXPECT_EQ(std::count(picture.begin(), picture.end(), fill), w * h);

    mouse_show();
    pointer_paint(picture.data(), w, h, w);
    surface_view view = surface_current();
    EXPECT_EQ(picture[100 * w + 100], view.palette[0]);    // the tip's outline
    EXPECT_EQ(picture[105 * w + 102], view.palette[15]);   // inside the arrow
    EXPECT_EQ(picture[99 * w + 100], fill);                // nothing above the tip
    EXPECT_EQ(picture[100 * w + 99], fill);

    // Near the edge it is cut off, never written past the picture.
    pointer_move(636, 334);
    std::vector<uint32_t> small(w * h, fill);
    pointer_paint(small.data(), w, h, w);
    EXPECT_EQ(small[334 * w + 636], view.palette[0]);
}

// The window composes the pointer into the colour indices before scaling:
// the same arrow, in the indices whose colours the RGB copy gets.
TEST_F(MouseLayer, PointerInTheIndicesIsTheSameArrow) {
    const int w = 640, h = 350;
    mouse_show();
    for (auto [x, y] : {std::pair{100, 100}, std::pair{636, 334}, std::pair{0, 0}}) {
        pointer_move(x, y);
        std::vector<uint8_t> indices(w * h, 7);
        pointer_paint_indices(indices.data(), w, h, w);
        surface_view view = surface_current();
        std::vector<uint32_t> rgb(w * h), from_indices(w * h);
        for (int i = 0; i < w * h; ++i) rgb[i] = view.palette[7];
        pointer_paint(rgb.data(), w, h, w);
        for (int i = 0; i < w * h; ++i) from_indices[i] = view.palette[indices[i]];
        EXPECT_EQ(rgb, from_indices) << "at " << x << "," << y;
        EXPECT_LT(std::count(indices.begin(), indices.end(), 7), w * h) << "something painted";
    }
}

TEST(MouseLayerWithoutMouse, ResetSaysNoneAndNothingElseHappens) {
    run_options no_mouse;
    no_mouse.no_mouse = true;
    set_options(no_mouse);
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
    set_options(run_options{});
}

}  // namespace
