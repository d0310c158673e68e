// Lines, bars, rectangles, ellipses and pixels: exact pixels, viewports,
// clipping at every edge, and the work reported to the clock.
#include <functional>
#include <string>
#include <vector>

#include "support/platform_probe.h"
#include "surface_test_support.h"

namespace {

// A failing case is reported by its name. The whole pixel set is compared for equality, so one
// pixel too many fails just as one missing does.
struct shape_case {
    std::string name;
    std::function<void()> draw;
    pixel_set expected;
};

// The tests count on a 640 x 350 screen being open as each starts: full-screen boxes end at 639,
// 349, and clearing must report 640 * 350 pixels.
class SurfaceDraw : public surface_test {};

TEST_F(SurfaceDraw, SmallPrimitivesLightExactlyTheirPixels) {
    // The two slanted line cases share one answer, so a line may not depend on its direction. From
    // 0,0 to 4,2 the exact height at x = 1 is 0.5 and at x = 3 is 1.5; both halves go to the
    // smaller y, giving 0 and 1, and the reversed line must round the same way.
    const std::vector<shape_case> cases = {
        {"pixel", [] { gfx_put_pixel(3, 4, 2); }, {{3, 4}}},
        {"shallow line", [] { gfx_line(0, 0, 4, 2); }, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {"reversed line", [] { gfx_line(4, 2, 0, 0); }, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {"steep line", [] { gfx_line(1, 0, 0, 3); }, {{1, 0}, {1, 1}, {0, 2}, {0, 3}}},
        {"vertical line", [] { gfx_line(2, 3, 2, 0); }, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {"one-point line", [] { gfx_line(5, 5, 5, 5); }, {{5, 5}}},
        {"rectangle",
         [] { gfx_rectangle(1, 1, 4, 3); },
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}},
        {"bar, corners swapped", [] { gfx_bar(3, 2, 1, 1); }, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
        {"pen",
         [] {
             // Each line starts where the pen was left, so the second one runs down from 2,0. That
             // shared corner appears once in the set.
             gfx_move_to(0, 0);
             gfx_line_to(2, 0);
             gfx_line_to(2, 2);
         },
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
        {"ellipse 2 x 1",
         [] { gfx_fill_ellipse(5, 5, 2, 1); },
         {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {4, 4}, {5, 4}, {6, 4}, {4, 6}, {5, 6}, {6, 6}}},
        {"flat ellipse", [] { gfx_fill_ellipse(5, 5, 2, 0); }, {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}},
    };
    for (const shape_case& c : cases) {
        // Without this, the pixels of the case before would be counted too. Lines take the drawing
        // colour and bars the fill colour, so both are set to a colour other than 0.
        gfx_clear_viewport();
        gfx_set_color(15);
        gfx_set_fill(1, 15);
        c.draw();
        EXPECT_EQ(lit_pixels(), c.expected) << c.name;
    }
}

TEST_F(SurfaceDraw, FilledEllipseHasItsOutlineInTheDrawingColour) {
    // Two different colours tell outline from inside. On the centre row x runs from 3 to 7: the
    // two ends are outline, and 4 to 6 are fill.
    gfx_set_color(14);
    gfx_set_fill(1, 2);
    gfx_fill_ellipse(5, 5, 2, 1);
    EXPECT_EQ(surface_pixel(3, 5), 14);
    EXPECT_EQ(surface_pixel(7, 5), 14);
    EXPECT_EQ(surface_pixel(5, 4), 14);
    EXPECT_EQ(surface_pixel(4, 5), 2);
    EXPECT_EQ(surface_pixel(5, 5), 2);
    EXPECT_EQ(surface_pixel(6, 5), 2);
}

TEST_F(SurfaceDraw, EllipsesAreSymmetricAndReachTheirRadii) {
    // The last ellipse is larger than the screen on all four sides, so its symmetry is checked on
    // what clipping leaves of it.
    const int radii[][2] = {{33, 30}, {20, 20}, {9, 5}, {1, 7}, {50, 3}, {450, 250}};
    for (auto [rx, ry] : radii) {
        SCOPED_TRACE(testing::Message() << rx << " x " << ry);
        gfx_clear_viewport();
        gfx_set_color(15);
        gfx_set_fill(1, 3);
        gfx_fill_ellipse(300, 170, static_cast<int16_t>(rx), static_cast<int16_t>(ry));
        surface_view v = surface_current();
        for (int y = 0; y < v.height; ++y)
            for (int x = 0; x < v.width; ++x) {
                // The mirror image about the centre 300,170. The centre is not the middle of the
                // screen, so some pixels have no partner on it: x = 620 would mirror to -20 and is
                // skipped.
                int mx = 600 - x, my = 340 - y;
                if (mx < 0 || mx >= v.width || my < 0 || my >= v.height) continue;
                ASSERT_EQ(surface_pixel(x, y), surface_pixel(mx, y)) << x << "," << y;
                ASSERT_EQ(surface_pixel(x, y), surface_pixel(x, my)) << x << "," << y;
            }
        // Radii below 300 and 170 keep the ellipse on the screen on the far sides as well, since
        // 599 < 640 and 339 < 350. Only then can its box equal its radii.
        if (rx < 300 && ry < 170) {
            EXPECT_EQ(lit_box(), (box{300 - rx, 170 - ry, 300 + rx, 170 + ry}));
            // Filled: no hole inside the outline on the centre row.
            for (int x = 300 - rx + 1; x < 300 + rx; ++x) EXPECT_EQ(surface_pixel(x, 170), 3) << x;
        }
    }
}

TEST_F(SurfaceDraw, CirclesKeepTheirRoundnessOnTheFourByThreePicture) {
    // r is the radius across and ry the one expected down: r times the width of a pixel over its
    // height, on a 4:3 picture. For 640 x 350 that is (4 / 640) / (3 / 350) = 0.729, and 40 gives
    // 29.2, so 29; for 720 x 348 it is 0.644, and 15 gives 9.7, so 10.
    struct {
        int16_t driver, mode;
        int r, ry;
    } cases[] = {
        {GFX_EGA, 1, 40, 29},   // 640 x 350: pixels taller than wide
        {GFX_VGA, 2, 40, 40},   // 640 x 480: square pixels
        {GFX_CGA, 4, 24, 10},   // 640 x 200
        {GFX_HERC, 0, 15, 10},  // 720 x 348
    };
    for (const auto& c : cases) {
        ASSERT_EQ(gfx_open(c.driver, c.mode, ""), 0);
        gfx_circle(100, 100, static_cast<int16_t>(c.r));
        EXPECT_EQ(lit_box(), (box{100 - c.r, 100 - c.ry, 100 + c.r, 100 + c.ry})) << c.driver;
        EXPECT_EQ(surface_pixel(100, 100), 0) << "an outline only";
    }
}

TEST_F(SurfaceDraw, CoordinatesAreRelativeToTheViewport) {
    gfx_set_viewport(100, 50, 300, 200, 1);
    // The line and the bar use a colour and a fill this test has not set, so both must be 15 at
    // the start. The viewport's corner is added to each point: 12,10 lands on 112,60.
    gfx_put_pixel(0, 0, 15);
    gfx_line(10, 10, 12, 10);
    gfx_bar(20, 20, 21, 21);
    EXPECT_EQ(surface_pixel(100, 50), 15);
    EXPECT_EQ(surface_pixel(112, 60), 15);
    EXPECT_EQ(surface_pixel(121, 71), 15);
    EXPECT_EQ(lit_pixels().size(), 1u + 3u + 4u);

    // Clearing fills the viewport only and puts the pen at its origin.
    gfx_set_viewport(0, 0, 639, 349, 1);
    // The whole screen is filled with 9 first, so that the cleared area shows as 0 against it. The
    // viewport's edges are inclusive: column 300 is cleared and 301 is not.
    gfx_set_fill(1, 9);
    gfx_bar(0, 0, 639, 349);
    gfx_set_viewport(100, 50, 300, 200, 1);
    gfx_move_to(40, 40);
    gfx_clear_viewport();
    EXPECT_EQ(lit_box(), (box{0, 0, 639, 349}));
    EXPECT_EQ(surface_pixel(100, 50), 0);
    EXPECT_EQ(surface_pixel(300, 200), 0);
    EXPECT_EQ(surface_pixel(99, 50), 9);
    EXPECT_EQ(surface_pixel(301, 200), 9);
    EXPECT_EQ(surface_pixel(200, 49), 9);
    EXPECT_EQ(surface_pixel(200, 201), 9);
    gfx_set_color(15);
    gfx_line_to(0, 5);
    EXPECT_EQ(surface_pixel(100, 55), 15) << "the pen started at the origin";

    // A viewport off the screen or inside out is refused.
    gfx_set_viewport(0, 0, 700, 100, 1);
    gfx_set_viewport(50, 50, 10, 10, 1);
    // The pixel lands on 101,51 only if the viewport from 100,50 is still in force. Had either
    // refused one been taken, it would be elsewhere.
    gfx_put_pixel(1, 1, 12);
    EXPECT_EQ(surface_pixel(101, 51), 12);
}

// Draws every shape once through a viewport that clips and once through the
// whole screen at the same place: the clipped picture must be exactly the
// unclipped one cut at the viewport's edges.
TEST_F(SurfaceDraw, ClippingCutsExactlyAtEachViewportEdge) {
    const box vp{200, 100, 299, 179};  // 100 x 80
    struct crossing {
        std::string edge;
        int x, y;  // a point on the edge, relative to the viewport
    };
    // Edges are inclusive, so 99 and 79 are the last column and row inside.
    const crossing edges[] = {{"left", 0, 40}, {"top", 50, 0}, {"right", 99, 40}, {"bottom", 50, 79}};
    struct shape {
        std::string name;
        std::function<void(int, int)> draw;  // around a point
    };
    const shape shapes[] = {
        {"line", [](int x, int y) { gfx_line(x - 30, y - 7, x + 30, y + 9); }},
        {"steep line", [](int x, int y) { gfx_line(x - 3, y - 40, x + 4, y + 40); }},
        {"bar", [](int x, int y) { gfx_bar(x - 10, y - 10, x + 10, y + 10); }},
        {"rectangle", [](int x, int y) { gfx_rectangle(x - 10, y - 6, x + 10, y + 6); }},
        {"ellipse", [](int x, int y) { gfx_fill_ellipse(x, y, 33, 30); }},
        {"circle", [](int x, int y) { gfx_circle(x, y, 15); }},
        {"bitmap text",
         [](int x, int y) {
             gfx_set_text_style(0, 0, 2);
             gfx_set_text_justify(1, 1);
             gfx_text_xy(x, y, "\xDB\x03");
         }},
        {"stroked text",
         [](int x, int y) {
             gfx_set_text_style(1, 0, 6);
             gfx_set_text_justify(1, 1);
             gfx_text_xy(x, y, "8");
         }},
    };
    // The viewport is widened before clearing, because clearing reaches no further than the
    // viewport; otherwise pixels of the previous picture outside vp would be counted in this one.
    auto picture = [](const box& view, int x, int y, const shape& s) {
        gfx_set_viewport(0, 0, 639, 349, 1);
        gfx_clear_viewport();
        gfx_set_viewport(static_cast<int16_t>(view.l), static_cast<int16_t>(view.t), static_cast<int16_t>(view.r),
                         static_cast<int16_t>(view.b), 1);
        gfx_set_color(14);
        gfx_set_fill(1, 5);
        s.draw(x, y);
        return lit_pixels();
    };
    for (const crossing& e : edges)
        for (const shape& s : shapes) {
            SCOPED_TRACE(s.name + " across the " + e.edge + " edge");
            // Adding the viewport's corner puts the unclipped shape at the same screen place: the
            // left edge point 0,40 becomes 200,140.
            pixel_set whole = picture(box{0, 0, 639, 349}, vp.l + e.x, vp.t + e.y, s);
            pixel_set clipped = picture(vp, e.x, e.y, s);
            pixel_set expected;
            for (auto [x, y] : whole)
                if (x >= vp.l && x <= vp.r && y >= vp.t && y <= vp.b) expected.insert({x, y});
            // These two guards keep the comparison meaningful: a shape wholly inside would test no
            // clipping, and an empty expectation would be met by drawing nothing.
            ASSERT_LT(expected.size(), whole.size()) << "the shape really crosses the edge";
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(clipped, expected);
        }
}

TEST_F(SurfaceDraw, ClippingOffDrawsOutsideTheViewportButStaysOnTheScreen) {
    // The last argument, 0, turns clipping to the viewport off. The bar then covers -40 to 1010 on
    // the screen's axes and is cut only at the screen's own edges.
    gfx_set_viewport(10, 10, 20, 20, 0);
    gfx_set_fill(1, 15);
    gfx_bar(-50, -50, 1000, 1000);
    EXPECT_EQ(lit_box(), (box{0, 0, 639, 349}));
    // The line spans 65535, and its far end becomes 32777 with the viewport's 10 added; neither
    // fits a signed 16-bit number.
    gfx_line(-32768, -32768, 32767, 32767);  // extreme coordinates do not wrap or crash
}

// Running totals kept by the hook; the test zeroes them before each drawing it measures.
int hook_calls = 0;
long hook_pixels = 0;
void count_work(int pixels) {
    ++hook_calls;
    hook_pixels += pixels;
}

TEST_F(SurfaceDraw, EveryDrawingCallReportsThePixelsItTouched) {
    count_drawing_work(count_work);
    // Only pixels left after clipping count, each once: the half-off bar keeps columns 0 to 4 of
    // 10 rows, 50 in all, and the rectangle's corners are shared, 4 * 10 - 4 = 36.
    struct {
        std::string name;
        std::function<void()> draw;
        long pixels;
    } cases[] = {
        {"bar", [] { gfx_bar(0, 0, 9, 9); }, 100},
        {"bar half off the viewport", [] { gfx_bar(-5, 0, 4, 9); }, 50},
        {"300-pixel line", [] { gfx_line(0, 0, 299, 100); }, 300},
        {"rectangle", [] { gfx_rectangle(0, 0, 9, 9); }, 36},
        {"pixel", [] { gfx_put_pixel(1, 1, 3); }, 1},
        {"pixel off screen", [] { gfx_put_pixel(-1, 1, 3); }, 0},
        {"ellipse 2 x 1", [] { gfx_fill_ellipse(5, 5, 2, 1); }, 11},
        {"clear", [] { gfx_clear_viewport(); }, 640 * 350},
    };
    for (const auto& c : cases) {
        hook_calls = 0;
        hook_pixels = 0;
        c.draw();
        // A shape made of several parts still reports once, with its total, and a pixel off the
        // screen reports once with 0.
        EXPECT_EQ(hook_calls, 1) << c.name;
        EXPECT_EQ(hook_pixels, c.pixels) << c.name;
    }
    hook_calls = 0;
    hook_pixels = 0;
    // One character at size 1 fills an 8 x 8 cell, hence 64.
    gfx_set_text_style(0, 0, 1);
    gfx_text_xy(0, 0, "\xDB");
    EXPECT_EQ(hook_calls, 1);
    EXPECT_EQ(hook_pixels, 64);
    count_drawing_work(nullptr);
    gfx_bar(0, 0, 9, 9);
    EXPECT_EQ(hook_calls, 1) << "no hook, no call";
}

TEST_F(SurfaceDraw, FillPatternsUseTheFillColourAndColourZero) {
    gfx_set_fill(1, 15);
    gfx_bar(0, 0, 15, 15);
    gfx_set_fill(0, 15);  // empty: colour 0
    gfx_bar(0, 0, 3, 3);
    EXPECT_EQ(surface_pixel(0, 0), 0);
    EXPECT_EQ(surface_pixel(4, 4), 15);
    gfx_set_fill(2, 4);  // horizontal lines: some rows fill colour, others 0
    // Column 0 alone is read, as the pattern is the same along a row. These rows held 15 before,
    // so finding only 0 and 4 shows that the gaps are painted with 0 and not left as they were;
    // which rows are gaps is left open.
    gfx_bar(0, 8, 15, 15);
    std::set<int> row_colours;
    for (int y = 8; y < 16; ++y) row_colours.insert(surface_pixel(0, y));
    EXPECT_EQ(row_colours, (std::set<int>{0, 4}));
}

}  // namespace
