// Adapters, modes, opening failures, colour reduction and the palette shown.
#include <cstring>
#include <string>

#include "support/platform_probe.h"
#include "surface_test_support.h"

namespace {

// Graphics are opened for one adapter and mode after another, and the tests check the size,
// colours, palette and error status that result. Most tests walk a table of cases, opening and
// closing the screen for each row. There is no fixture here: the adapter and monitor settings are
// shared by the whole process, so a test that changes them puts the defaults back at its end.
struct adapter_case {
    int16_t set_driver, set_mode;
    int16_t driver, mode;  // what gfx_detect reports
};

TEST(SurfaceModes, DetectReportsTheAdapterSetting) {
    // A set_mode of -1 leaves the choice of mode to the adapter, while another value is reported
    // as given: GFX_EGA64 answers 1 for -1 but 0 for 0.
    const adapter_case cases[] = {
        {GFX_VGA, -1, GFX_VGA, 2},    {GFX_EGA, -1, GFX_EGA, 1},         {GFX_EGA64, -1, GFX_EGA64, 1},
        {GFX_EGA64, 0, GFX_EGA64, 0}, {GFX_EGAMONO, -1, GFX_EGAMONO, 3}, {GFX_CGA, -1, GFX_CGA, 4},
        {GFX_MCGA, -1, GFX_MCGA, 5},  {GFX_HERC, -1, GFX_HERC, 0},
    };
    // Starting from -1 makes an output that gfx_detect leaves untouched fail the checks below. The
    // default is seen only if no earlier test left another adapter set.
    int16_t d = -1, m = -1;
    gfx_detect(&d, &m);
    EXPECT_EQ(d, GFX_VGA) << "VGA is the default";
    EXPECT_EQ(m, 2);
    for (const adapter_case& c : cases) {
        surface_set_adapter(c.set_driver, c.set_mode);
        gfx_detect(&d, &m);
        EXPECT_EQ(d, c.driver) << c.set_driver;
        EXPECT_EQ(m, c.mode) << c.set_driver;
    }
    surface_set_adapter(GFX_VGA, -1);
}

struct mode_case {
    int16_t driver, mode;
    int max_x, max_y, colours;
};

TEST(SurfaceModes, EachModeOpensWithItsSizeAndColours) {
    // The adapter setting stays at VGA throughout, so a driver and mode can be opened without
    // matching the adapter that gfx_detect would report.
    const mode_case cases[] = {
        {GFX_EGA, 1, 639, 349, 16},  {GFX_VGA, 1, 639, 349, 16},   {GFX_VGA, 2, 639, 479, 16},
        {GFX_EGA64, 1, 639, 349, 4}, {GFX_EGA64, 0, 639, 199, 16}, {GFX_EGAMONO, 3, 639, 349, 2},
        {GFX_CGA, 4, 639, 199, 2},   {GFX_MCGA, 4, 639, 199, 2},   {GFX_HERC, 0, 719, 347, 2},
        {GFX_CGA, 1, 319, 199, 4},
    };
    for (const mode_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "driver " << c.driver << " mode " << c.mode);
        ASSERT_EQ(gfx_open(c.driver, c.mode, ""), 0);
        EXPECT_EQ(gfx_max_x(), c.max_x);
        EXPECT_EQ(gfx_max_y(), c.max_y);
        surface_view v = surface_current();
        // The view counts pixels while gfx_max_x gives the last valid coordinate, hence the 1: 639
        // against 640.
        EXPECT_EQ(v.width, c.max_x + 1);
        EXPECT_EQ(v.height, c.max_y + 1);
        // The default drawing colour is the mode's highest, and every colour
        // above it folds back into range.
        gfx_put_pixel(0, 0, 255);
        // 255 has all its low bits set, so it gives 15 with sixteen colours and 3 with four. With
        // two colours anything but 0 becomes 1.
        EXPECT_EQ(surface_pixel(0, 0), c.colours - 1);
        gfx_close();
        EXPECT_EQ(surface_current().width, 0);
        // -1 cannot be mistaken for a stored colour, so it marks that no screen is open.
        EXPECT_EQ(surface_pixel(0, 0), -1);
    }
}

TEST(SurfaceModes, OpeningFailuresGiveTheirOwnStatusAndText) {
    surface_set_adapter(GFX_NONE_ADAPTER, -1);
    int16_t d, m;
    gfx_detect(&d, &m);
    // The detected pair goes straight into gfx_open, so the missing adapter has to come through as
    // a failing status.
    int16_t none = gfx_open(d, m, "");
    EXPECT_NE(none, 0);
    EXPECT_STREQ(gfx_error_text(none), "Graphics hardware not detected");
    EXPECT_NE(gfx_open(GFX_EGA, 1, ""), 0) << "no adapter: nothing opens";
    surface_set_adapter(GFX_VGA, -1);

    // Three different causes with an adapter present: a mode the EGA driver lacks, and two driver
    // numbers that must be told apart.
    int16_t bad_mode = gfx_open(GFX_EGA, 7, "");
    int16_t no_driver = gfx_open(6, 0, "");
    int16_t bad_driver = gfx_open(42, 0, "");
    EXPECT_NE(bad_mode, 0);
    EXPECT_NE(no_driver, 0);
    EXPECT_NE(bad_driver, 0);
    // A set drops duplicates, so four entries mean that no two failures share a text.
    std::set<std::string> texts{gfx_error_text(none), gfx_error_text(bad_mode), gfx_error_text(no_driver),
                                gfx_error_text(bad_driver)};
    EXPECT_EQ(texts.size(), 4u) << "each failure explains itself";
    for (const std::string& t : texts) EXPECT_FALSE(t.empty());
    EXPECT_EQ(surface_current().width, 0) << "a failed open leaves graphics closed";

    // Drawing while closed is harmless.
    gfx_bar(0, 0, 100, 100);
    gfx_fill_ellipse(10, 10, 5, 5);
    gfx_text_xy(0, 0, "X");
    EXPECT_EQ(surface_pixel(0, 0), -1);
}

struct reduction_case {
    int16_t driver, mode, colour;
    int stored;
};

TEST(SurfaceModes, ColoursAreReducedByMode) {
    // Sixteen-colour modes keep the low four bits (50 becomes 2) and four-colour modes the low two
    // (6 becomes 2, 4 becomes 0). Two-colour modes turn any colour but 0 into 1, which is why 16
    // gives 1 on GFX_CGA but 0 on GFX_EGA.
    const reduction_case cases[] = {
        {GFX_EGA, 1, 15, 15}, {GFX_EGA, 1, 16, 0},    {GFX_EGA, 1, 17, 1}, {GFX_EGA, 1, 50, 2}, {GFX_EGA64, 1, 15, 3},
        {GFX_EGA64, 1, 6, 2}, {GFX_EGA64, 1, 4, 0},   {GFX_CGA, 4, 0, 0},  {GFX_CGA, 4, 16, 1}, {GFX_CGA, 4, 4, 1},
        {GFX_HERC, 0, 50, 1}, {GFX_EGAMONO, 3, 8, 1}, {GFX_HERC, 0, 0, 0},
    };
    for (const reduction_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "driver " << c.driver << " colour " << c.colour);
        ASSERT_EQ(gfx_open(c.driver, c.mode, ""), 0);
        gfx_set_color(c.colour);
        // Line, bar and pixel go to rows of their own, so a reduction missing from one of them
        // shows up under its own name.
        gfx_line(0, 0, 3, 0);
        gfx_set_fill(1, c.colour);
        gfx_bar(0, 2, 3, 3);
        gfx_put_pixel(0, 5, c.colour);
        EXPECT_EQ(surface_pixel(3, 0), c.stored) << "line";
        EXPECT_EQ(surface_pixel(3, 3), c.stored) << "bar";
        EXPECT_EQ(surface_pixel(0, 5), c.stored) << "pixel";
        gfx_close();
    }
}

TEST(SurfaceModes, BackgroundIsAPaletteChange) {
    open_screen(GFX_EGA, 1);
    gfx_set_color(4);
    gfx_line(0, 0, 9, 0);
    surface_view before = surface_current();
    EXPECT_EQ(before.palette[0], 0x000000u);
    EXPECT_EQ(before.palette[4], 0xAA0000u);
    EXPECT_EQ(before.palette[6], 0xAA5500u) << "brown, not dark yellow";
    EXPECT_EQ(before.palette[8], 0x555555u);
    EXPECT_EQ(before.palette[15], 0xFFFFFFu);

    gfx_set_background(1);
    surface_view after = surface_current();
    EXPECT_EQ(after.palette[0], 0x0000AAu);
    EXPECT_EQ(after.palette[4], 0xAA0000u);
    EXPECT_EQ(after.palette[16], after.palette[0]) << "16 shows as colour 0";
    EXPECT_EQ(surface_pixel(0, 0), 4) << "no repaint";
    // The stored number is still 0 although it now shows as 0x0000AA.
    EXPECT_EQ(surface_pixel(0, 1), 0);
    gfx_close();
}

TEST(SurfaceModes, TwoColourScreensShowBlackAndTheirForeground) {
    struct {
        int16_t driver, mode;
        int monitor;
        uint32_t fg;
    } cases[] = {
        {GFX_CGA, 4, 1, 0xFFFFFF},  // colour screens ignore the phosphor
        {GFX_HERC, 0, 0, 0xFFFFFF}, {GFX_HERC, 0, 1, 0xFFB000},
        {GFX_HERC, 0, 2, 0x33FF33}, {GFX_EGAMONO, 3, 2, 0x33FF33},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(gfx_open(c.driver, c.mode, ""), 0);
        // The monitor is set after opening, so the change has to reach a screen that is already
        // open.
        surface_set_monitor(c.monitor);
        // On a sixteen-colour screen this would change palette entry 0; here it must stay black.
        gfx_set_background(4);
        surface_view v = surface_current();
        EXPECT_EQ(v.palette[0], 0x000000u) << c.driver;
        EXPECT_EQ(v.palette[1], c.fg) << c.driver << " monitor " << c.monitor;
        gfx_close();
    }
    surface_set_monitor(0);
}

}  // namespace
