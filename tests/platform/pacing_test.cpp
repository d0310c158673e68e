// The pacing table against the period machine it stands for: what two of
// the program's longest drawings cost on the emulated clock.
#include <gtest/gtest.h>

#include "platform/run/clock.h"
#include "platform/surface/gfx.h"
#include "platform/surface/surface.h"

namespace {

double charged = 0;
void add_cost(int kind, int pixels) { charged += drawing_cost_ms(kind, pixels); }

struct PacingTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(gfx_open(GFX_EGA, 1, ""), 0);
        charged = 0;
        surface_set_work_kind_hook(add_cost);
    }
    void TearDown() override {
        surface_set_work_kind_hook(nullptr);
        gfx_close();
    }
};

TEST_F(PacingTest, RayBackdropTakesAboutFourTenthsOfASecond) {
    const int mx = 639, my = 349, cx = 319, cy = 174;
    gfx_set_viewport(15, 26, mx - 15, my - 10, 1);  // the activity frame's inner viewport
    for (int t = 0; t < mx; t += 3) gfx_line(t, 0, cx, cy);
    for (int t = 0; t < my; t += 2) gfx_line(mx, t, cx, cy);
    for (int t = mx; t > 1; t -= 3) gfx_line(t, my, cx, cy);
    for (int t = my; t > 1; t -= 2) gfx_line(1, t, cx, cy);
    EXPECT_GT(charged, 350);
    EXPECT_LT(charged, 450);
}

TEST_F(PacingTest, NestedFullHeightOutlinesTakeAboutASecondAndAHalf) {
    for (int i = 0; i < 230; ++i) gfx_rectangle(i, 0, 639 - i, 349);
    EXPECT_GT(charged, 1350);
    EXPECT_LT(charged, 1650);
}

TEST_F(PacingTest, FillsAreChargedByTheByteNotByThePixel) {
    gfx_clear_viewport();
    EXPECT_LT(charged, 60);  // the whole screen: eight pixels a byte
    charged = 0;
    gfx_bar(0, 0, 639, 349);
    EXPECT_LT(charged, 60);
}

}  // namespace
