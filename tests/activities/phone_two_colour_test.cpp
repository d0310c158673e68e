// The phone and emergency screens on the two-colour screens, where the rays
// are the one foreground colour: every text over them must still be seen.
// A text counts as seen by its pixels in colour 0 where the rays alone
// would be lit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/surface/gfx.h"
#include "platform/surface/surface.h"
#include "screen/draw_helpers.h"
#include "songs_test_support.h"
#include "state/program_state.h"
#include "support/platform_probe.h"

using namespace songs_test;

namespace {

struct adapter {
    const char* name;  // for --adapter
    int16_t driver, mode;
};

const adapter two_colour_adapters[] = {
    {"cga", GFX_CGA, 4}, {"mcga", GFX_CGA, 4}, {"herc", GFX_HERC, 0}, {"egamono", GFX_EGAMONO, 3}};

// The frame and rays of a screen as they stand before any text is drawn:
// true where lit.
struct backdrop {
    int width = 0, height = 0;
    std::vector<bool> lit;
    bool at(int x, int y) const { return lit[static_cast<size_t>(y) * width + x]; }
};

backdrop rays_alone(const adapter& a, const char* title, const char* footer, int16_t rays) {
    gfx_register_builtins();
    surface_set_adapter(a.driver, a.mode);
    gfx_open(a.driver, a.mode, "");
    state = program_state{};
    state.graph_driver = a.driver;
    state.graph_mode = a.mode;
    state.max_x = gfx_max_x();
    state.max_y = gfx_max_y();
    state.center_x = static_cast<int16_t>(state.max_x / 2);
    state.center_y = static_cast<int16_t>(state.max_y / 2);
    state.x_shift = a.driver == GFX_HERC ? 40 : 0;
    gfx_set_viewport(0, 0, state.max_x, state.max_y, 1);
    gfx_clear_viewport();
    draw_activity_frame(title, 0, 14, 8, 15, 14, footer, false);
    draw_ray_backdrop(rays);
    backdrop b;
    b.width = state.max_x + 1;
    b.height = state.max_y + 1;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) b.lit.push_back(surface_pixel(x, y) != 0);
    gfx_close();
    return b;
}

backdrop phone_rays(const adapter& a) {
    return rays_alone(a, "  YOUR PHONE NUMBER IS:                               PRESS  Esc  TO EXIT",
                      "To change the phone number, refer to menu item 9 - ADULT CONTROL", 1);
}

backdrop emergency_rays(const adapter& a) {
    return rays_alone(a, "  YOUR EMERGENCY NUMBER IS:                          PRESS  Esc  TO EXIT", nullptr, 4);
}

// Pixels of the rectangle (corners included) dark in the shot where the rays alone are lit.
int dark_over_rays(const picture& shot, const backdrop& rays, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = std::max(top, 0); y <= std::min(bottom, shot.height - 1); ++y)
        for (int x = std::max(left, 0); x <= std::min(right, shot.width - 1); ++x)
            n += rays.at(x, y) && shot.at(x, y) == 0;
    return n;
}

program_run run_on(const adapter& a, const char* phone, const char* emergency, const std::string& keys) {
    program_args args{.keys = keys, .extra = {"--adapter", a.name, "--seed", "3"}, .shots = true};
    args.data_dir = make_temp_dir();
    if (phone) write_file(args.data_dir + "/phone.no", phone);
    if (emergency) write_file(args.data_dir + "/emergency.no", emergency);
    return run_program(args);
}

const std::string answer = "<after 8000>";

TEST(PhoneTwoColour, EveryDigitOfTheNumberStandsOutOfTheRays) {
    for (const adapter& a : two_colour_adapters) {
        SCOPED_TRACE(a.name);
        const backdrop rays = phone_rays(a);
        program_run run = run_on(a, "555-1212", nullptr, "3" + answer + "<Esc>");
        picture shot = load_png(shot_after(run, "key 51"));
        ASSERT_EQ(shot.width, rays.width);
        const int x_shift = a.driver == GFX_HERC ? 40 : 0;
        const int cy = 26 + (shot.height - 1) / 2;
        for (int i = 0; i < 8; ++i) {
            const int cx = 15 + x_shift + 75 + 70 * i;
            const int dark = dark_over_rays(shot, rays, cx - 28, cy - 28, cx + 27, cy + 27);
            // The dash is a short bar; the digits have far more.
            EXPECT_GT(dark, i == 3 ? 60 : 150) << "character " << i;
        }
        // The small print under it: the rays behind it cleared, the text lit.
        const int print_x = 15 + (shot.width - 1) / 2, print_y = 26 + (shot.height - 1) - 58;
        EXPECT_GT(shot.count(print_x - 100, print_y - 4, print_x + 100, print_y + 3, 0xFFFFFF), 150);
        EXPECT_EQ(shot.count(print_x - 90, print_y - 5, print_x + 90, print_y - 5, 0xFFFFFF), 0);
    }
}

// A missing "phone.no" is the grown-up's to mend: the child's phone screen is
// that of an empty number, and the adult page says it, once.
TEST(PhoneTwoColour, AMissingNumberFileIsToldOnTheAdultPageNotTheChildsScreen) {
    const auto same = [](const picture& a, const picture& b) { return a.width == b.width && a.rgb == b.rgb; };
    const adapter vga{"vga", GFX_VGA, 2};
    std::vector<adapter> adapters(std::begin(two_colour_adapters), std::end(two_colour_adapters));
    adapters.push_back(vga);
    for (const adapter& a : adapters) {
        SCOPED_TRACE(a.name);
        const std::string keys = "3" + answer + "<Esc><after 3000>9<after 3000><Esc><after 3000>9<after 3000><Esc>";
        program_run missing = run_on(a, nullptr, nullptr, keys);
        program_run empty = run_on(a, "", nullptr, keys);
        const picture child_missing = load_png(shot_after(missing, "key 51"));
        ASSERT_GT(child_missing.width, 0);
        EXPECT_TRUE(same(child_missing, load_png(shot_after(empty, "key 51"))));
        // The adult page: the note, where changes are confirmed; the second
        // visit is as without it.
        const picture adult_missing = load_png(shot_after(missing, "key 57"));
        ASSERT_GT(adult_missing.width, 0);
        EXPECT_FALSE(same(adult_missing, load_png(shot_after(empty, "key 57"))));
        EXPECT_TRUE(same(load_png(shot_after(missing, "key 57", 1)), load_png(shot_after(empty, "key 57", 1))));
    }
}

TEST(PhoneTwoColour, EmergencyHeadingAndNumberStandInsideTheFrame) {
    for (const adapter& a : two_colour_adapters) {
        SCOPED_TRACE(a.name);
        const backdrop rays = emergency_rays(a);
        program_run run = run_on(a, "1", "112", "3" + answer + "x" + answer + "<Esc>");
        picture shot = load_png(shot_after(run, "key 120"));
        ASSERT_EQ(shot.width, rays.width);
        const int cx = (shot.width - 1) / 2, cy = (shot.height - 1) / 2;

        // Nothing is drawn over the title bar; the heading is below it, in 0.
        int changed_title_bar = 0;
        for (int y = 6; y < 26; ++y)
            for (int x = 11; x < shot.width - 11; ++x) changed_title_bar += rays.at(x, y) != (shot.at(x, y) != 0);
        EXPECT_EQ(changed_title_bar, 0);
        const int heading_y = std::max(cy - 100, 40);
        EXPECT_GT(dark_over_rays(shot, rays, cx - 276, heading_y - 12, cx + 275, heading_y + 11), 1500);

        // "112" at size 10, 80 pixels a character.
        const int number_y = cy + 35;
        for (int i = 0; i < 3; ++i) {
            const int left = cx - 120 + 80 * i;
            EXPECT_GT(dark_over_rays(shot, rays, left, number_y - 40, left + 79, number_y + 39), 700) << i;
        }
        // "PRESS ANY KEY TO REPEAT" on its cleared band.
        const int repeat_y = (shot.height - 1) - 17;
        EXPECT_GT(shot.count(cx - 100, repeat_y - 4, cx + 100, repeat_y + 3, 0xFFFFFF), 100);
        EXPECT_EQ(shot.count(cx - 90, repeat_y - 5, cx + 90, repeat_y - 5, 0xFFFFFF), 0);
    }
}

}  // namespace
