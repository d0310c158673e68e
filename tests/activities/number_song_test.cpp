// The number song chart run headless from the menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "songs_test_support.h"

using namespace songs_test;

namespace {

bool contains(const std::vector<std::string>& all, const std::string& name) {
    return std::find(all.begin(), all.end(), name) != all.end();
}

TEST(NumberSong, AnyKeyIncludingEscLeavesWithoutAQuestion) {
    // Keys that come while the chart is drawn are dropped: this one waits for
    // it to stand. "3" after it must reach the menu and start the phone screen.
    for (const char* key : {"<Esc>", "x", "<F1>", "<Enter>"}) {
        program_run run = run_program({.keys = std::string("2<after 3000>") + key + "<after 3000>3<Esc>"});
        EXPECT_TRUE(contains(voices_after(run, "key 50"), "phoneno.voc")) << key;
    }
}

// Draws for the first row: plain blue, dark grey and red (each replaced by
// the row's own colour), yellow (only a draw of 32767), magenta.
const std::string row_draws = "0,17645,7562,32767,12000";
// Second row: red and dark grey again, which this row replaces differently.
const std::string second_row_draws = "7562,17645,0,0,0";
const std::string other_rows = "0,0,0,0,0,0,0,0,0,0";

TEST(NumberSong, BalloonsOnEgaNeverRedOrGrey) {
    program_run run = run_program({.keys = "2x",
                                   .extra = {"--draws", row_draws + "," + second_row_draws + "," + other_rows + ",0"},
                                   .shots = true});
    picture chart = load_png(shot_after(run, "key 50"));
    ASSERT_EQ(chart.width, 640);
    // Pixels inside each balloon, left of its number: 25 left of the centre.
    const int row1_y = 26 + 38, row2_y = 26 + 98;
    const uint32_t row1[5] = {ega_rgb[1], ega_rgb[11], ega_rgb[1], ega_rgb[14], ega_rgb[5]};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(chart.at(15 + 86 + 80 * i - 25, row1_y), row1[i]) << "balloon " << i;
    EXPECT_EQ(chart.at(15 + 126 - 25, row2_y), ega_rgb[9]);
    EXPECT_EQ(chart.at(15 + 206 - 25, row2_y), ega_rgb[12]);
    // The numbers in yellow (draw 0) on the balloons; red rays in the corner.
    EXPECT_GT(chart.count(15 + 70, 26 + 20, 15 + 109, 26 + 59, ega_rgb[14]), 40);
    EXPECT_GT(chart.count(560, 290, 620, 335, ega_rgb[4]), 40);
}

TEST(NumberSong, HerculesHasBalloonsButNoRaysAndDarkNumbers) {
    program_run run = run_program({.keys = "2x", .extra = {"--adapter", "herc"}, .shots = true});
    picture chart = load_png(shot_after(run, "key 50"));
    ASSERT_EQ(chart.width, 720);
    const uint32_t black = 0x000000;
    // The first balloon, 40 pixels further right, lit; its "1" cut out of it.
    EXPECT_NE(chart.at(40 + 15 + 86 - 25, 26 + 38), black);
    const int digit_left = 40 + 15 + 70, digit_top = 26 + 20;
    const int dark = chart.count(digit_left, digit_top, digit_left + 39, digit_top + 39, black);
    EXPECT_GT(dark, 100);
    EXPECT_LT(dark, 40 * 40);
    // No rays: the bottom-right corner, far from balloons and strings, stays dark.
    EXPECT_EQ(chart.count(620, 250, 700, 335, black), 81 * 86);
}

TEST(NumberSong, CgaAndSmallEgaShowPlainRows) {
    struct adapter_case {
        const char* adapter;
        bool rays_show;  // red has no place among the small EGA's four colours
    };
    for (const adapter_case& c : {adapter_case{"cga", true}, adapter_case{"ega64", false}}) {
        program_run run = run_program({.keys = "2x", .extra = {"--adapter", c.adapter}, .shots = true});
        picture chart = load_png(shot_after(run, "key 50"));
        ASSERT_EQ(chart.width, 640) << c.adapter;
        // Where the first balloon would be: never a solid patch.
        const int lit = 21 * 21 - chart.count(15 + 61 - 10, 26 + 38 - 10, 15 + 61 + 10, 26 + 38 + 10, 0x000000);
        EXPECT_LT(lit, 21 * 21 * 3 / 4) << c.adapter;
        EXPECT_EQ(lit > 20, c.rays_show) << c.adapter;
        // The "1" of the first plain row, fourth cell of "   1 2 3 4 5".
        const int cell = 15 + 30 + 3 * 32, top = 26 + 20 - 16;
        const int dark = chart.count(cell, top, cell + 31, top + 31, 0x000000);
        if (c.rays_show) {
            EXPECT_GT(dark, 32 * 32 / 3) << c.adapter;  // black digit over the rays
        } else {
            EXPECT_LT(dark, 32 * 32 - 40) << c.adapter;  // a lit digit on black
        }
    }
}

}  // namespace
