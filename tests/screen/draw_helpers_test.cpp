// Pixel tests of the shared drawing helpers on an in-process 640 x 350 screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/surface/gfx.h"
#include "platform/surface/surface.h"
#include "screen/draw_helpers.h"
#include "state/program_state.h"
#include "support/screen_picture.h"

namespace {

constexpr int under = 2;  // what lies on the screen before a helper draws

class DrawHelpers : public ::testing::Test {
protected:
    void SetUp() override { reset(GFX_EGA, 1); }
    void reset(int16_t driver, int16_t mode) {
        open_screen(driver, mode);
        gfx_set_viewport(0, 0, state.max_x, state.max_y, 1);
        gfx_set_text_justify(0, 2);
        gfx_set_text_style(0, 0, 1);
        gfx_set_fill(1, under);
        gfx_bar(0, 0, state.max_x, state.max_y);
    }
    static extent extent_where_not(int colour) {
        return extent_of([&](int x, int y) { return pixel(x, y) != colour; }, state.max_x + 1, state.max_y + 1);
    }
};

TEST_F(DrawHelpers, BevelRingsKeepTheCornerRule) {
    struct {
        void (*draw)(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t);
        int rings;
    } cases[] = {{draw_bevel, 3}, {draw_bevel_wide, 5}};
    const int l = 20, t = 30, r = 60, b = 50, shade = 8, light = 15;
    for (auto& c : cases) {
        SCOPED_TRACE(c.rings);
        reset(GFX_EGA, 1);
        c.draw(l, t, r, b, shade, light);
        for (int i = 0; i < c.rings; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pixel(l + i, b - i), under);  // bottom-left corner keeps what was there
            EXPECT_EQ(pixel(r - i, t + i), light);  // top-right corner is light
            EXPECT_EQ(pixel(r - i, b - i), shade);
            EXPECT_EQ(pixel(l + i, t + i), light);
            EXPECT_EQ(pixel(l + i + 1, b - i), shade);  // shade starts just right of the corner
            EXPECT_EQ(pixel(l + i, b - i - 1), light);  // light starts just above it
            EXPECT_EQ(pixel(40, b - i), shade);
            EXPECT_EQ(pixel(r - i, 40), shade);
            EXPECT_EQ(pixel(40, t + i), light);
            EXPECT_EQ(pixel(l + i, 40), light);
        }
        // Nothing inside the rings or outside the rectangle is touched.
        EXPECT_EQ(pixel(l + c.rings, 40), under);
        EXPECT_EQ(pixel(40, t + c.rings), under);
        EXPECT_EQ(pixel(r - c.rings, 40), under);
        EXPECT_EQ(pixel(40, b - c.rings), under);
        EXPECT_EQ(extent_where_not(under), (extent{l, t, r, b}));
    }
}

TEST_F(DrawHelpers, LabelBoxSizeFollowsTheTextStyle) {
    const char* menu_label = " 4 - FIND THE NUMBER    ";
    struct {
        void (*draw)(int16_t, int16_t, const char*, int16_t, int16_t, int16_t, int16_t);
        int margin;
        const char* label;
        int16_t size;
        int width, height;
    } cases[] = {
        {draw_label_box, 4, "", 1, 11, 19},       {draw_label_box, 4, "", 3, 11, 35},
        {draw_label_box_large, 8, "", 2, 19, 35}, {draw_label_box, 4, menu_label, 2, 395, 27},
        {draw_label_box, 4, "AB", 1, 27, 19},     {draw_label_box_large, 8, "AB", 1, 35, 27},
    };
    const int x = 30, y = 40, fill = 5, text = 14;
    for (auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.label + "' size " + std::to_string(c.size) + " margin " +
                     std::to_string(c.margin));
        reset(GFX_EGA, 1);
        gfx_set_text_style(0, 0, c.size);
        c.draw(x, y, c.label, fill, text, 8, 15);
        EXPECT_EQ(extent_where_not(under), (extent{x, y, x + c.width - 1, y + c.height - 1}));
        EXPECT_EQ(pixel(x, y + c.height - 1), fill);  // the bevel leaves the fill in its corner
        // The label sits in its cell just inside the margin.
        extent label = screen_extent_of_colour(text);
        if (*c.label) {
            int cell_x = x + c.margin + 2, cell_y = y + c.margin + 2;
            ASSERT_GE(label.right, label.left);
            EXPECT_GE(label.left, cell_x);
            EXPECT_GE(label.top, cell_y);
            EXPECT_LT(label.right, cell_x + gfx_text_width(c.label));
            EXPECT_LT(label.bottom, cell_y + gfx_text_height(c.label));
        } else {
            EXPECT_LT(label.right, label.left);
        }
    }
}

TEST_F(DrawHelpers, PrintAtFormatsLikeTextAtAPoint) {
    const int16_t x = 100, y = 60;
    EXPECT_EQ(print_at(x, y, "%d", 1234), 4);
    picture printed = picture_now();
    reset(GFX_EGA, 1);
    gfx_text_xy(x, y, "1234");
    EXPECT_EQ(compare_pictures(picture_now(), printed), "");
}

TEST_F(DrawHelpers, PrintAtCutsALongResultAt139Characters) {
    // 130 spaces push the tail of the text onto the screen from far left of it;
    // of "0123456789ABCDEF" only the first nine characters fit the buffer.
    const std::string text = std::string(130, ' ') + "0123456789ABCDEF";
    const int16_t x = -130 * 8, y = 60;
    EXPECT_EQ(print_at(x, y, "%s", text.c_str()), 139);
    picture printed = picture_now();
    reset(GFX_EGA, 1);
    gfx_text_xy(0, y, "012345678");
    EXPECT_EQ(compare_pictures(picture_now(), printed), "");
}

struct frame_case {
    const char* footer;
    int inner_bottom_offset;  // the inner viewport ends at max_y minus this
    int horiz, vert;          // justification left behind
};

TEST_F(DrawHelpers, ActivityFrameLeavesTheInnerViewport) {
    const frame_case cases[] = {{nullptr, 10, 0, 2}, {"PRESS Esc", 26, 1, 1}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.footer ? c.footer : "no footer");
        reset(GFX_EGA, 1);
        draw_activity_frame("  TITLE", 0, 4, 8, 15, 14, c.footer);
        text_settings ts;
        gfx_get_text_settings(&ts);
        EXPECT_EQ(ts.font, 0);
        EXPECT_EQ(ts.size, 1);
        EXPECT_EQ(ts.horiz, c.horiz);
        EXPECT_EQ(ts.vert, c.vert);
        // The footer rule is there only with a footer.
        EXPECT_EQ(pixel(100, state.max_y - 24), c.footer ? 4 : 0);
        EXPECT_EQ(pixel(100, 24), 4);
        // A bar far larger than the screen fills exactly the inner viewport.
        gfx_set_fill(1, 13);
        gfx_bar(-1000, -1000, 2000, 2000);
        EXPECT_EQ(screen_extent_of_colour(13), (extent{15, 26, state.max_x - 15, state.max_y - c.inner_bottom_offset}));
        gfx_put_pixel(0, 0, 11);
        EXPECT_EQ(pixel(15, 26), 11);
    }
}

TEST_F(DrawHelpers, ActivityFrameClearsAndSetsTheBackgroundOnlyWhenAsked) {
    struct {
        int16_t background;
        bool clear;
    } cases[] = {{1, true}, {NO_BACKGROUND, true}, {3, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.background);
        reset(GFX_EGA, 1);
        gfx_set_background(6);
        uint32_t before = surface_current().palette[0];
        uint32_t wanted = c.background == NO_BACKGROUND ? before : surface_current().palette[c.background];
        draw_activity_frame("  TITLE", c.background, 4, 8, 15, 14, nullptr, c.clear);
        EXPECT_EQ(pixel(300, 200), c.clear ? 0 : under);
        EXPECT_EQ(surface_current().palette[0], wanted);
    }
}

TEST_F(DrawHelpers, FrameTitleMovesRightOnHercules) {
    auto title_left = [](int16_t driver, int16_t mode) {
        open_screen(driver, mode);
        draw_activity_frame("  X", 0, 15, 15, 15, 15, nullptr);
        // Rows 14 to 21 hold only the title between the bevel's left and right rings.
        return extent_of([](int x, int y) { return x >= 15 && x < 300 && y >= 14 && y <= 21 && pixel(x, y) != 0; }, 300,
                         22)
            .left;
    };
    int plain = title_left(GFX_EGA, 1);
    EXPECT_GE(plain, 20 + 16);
    EXPECT_EQ(title_left(GFX_HERC, 0), plain + 40);
}

TEST_F(DrawHelpers, RayBackdropMeetsBelowRightOfCentreInTheInnerViewport) {
    draw_activity_frame("  TITLE", 0, 4, 8, 15, 14, nullptr);
    draw_ray_backdrop(5);
    EXPECT_EQ(pixel(state.center_x + 15, state.center_y + 26), 5);
    EXPECT_EQ(pixel(15, 26), 5);          // the first ray starts at the viewport's origin
    EXPECT_EQ(pixel(15 + 1, 26 + 3), 5);  // the last ray of the left sweep starts at (1, 3)
    EXPECT_EQ(pixel(15 + 0, 26 + 3), 0);  // and none starts on the viewport's left column
    EXPECT_EQ(screen_extent_of_colour(5), (extent{15, 26, state.max_x - 15, state.max_y - 10}));
}

}  // namespace
