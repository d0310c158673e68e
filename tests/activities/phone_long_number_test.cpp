// Longer phone numbers: up to 15 characters shown whole, drawn smaller when
// longer than 8 so that they stay inside the frame on every adapter, and
// spoken whole, a '-' as a pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "songs_test_support.h"

using namespace songs_test;

namespace {

const std::string answer = "<after 12000>";

program_run phone_screen_with(const char* number, const char* adapter) {
    program_args args{.keys = "3" + answer + "<Esc>", .extra = {"--adapter", adapter, "--draws", "0"}, .shots = true};
    args.data_dir = make_temp_dir();
    write_file(args.data_dir + "/phone.no", number);
    return run_program(args);
}

// The columns where two pictures differ, as runs: one run a character.
struct columns {
    int left = -1, right = -1, runs = 0, top = -1, bottom = -1;
};

columns where_they_differ(const picture& a, const picture& b) {
    columns c;
    bool in_run = false;
    for (int x = 0; x < a.width; ++x) {
        bool differs = false;
        for (int y = 0; y < a.height; ++y)
            if (a.at(x, y) != b.at(x, y)) {
                differs = true;
                if (c.top < 0 || y < c.top) c.top = y;
                c.bottom = std::max(c.bottom, y);
            }
        if (differs) {
            if (c.left < 0) c.left = x;
            c.right = x;
            if (!in_run) ++c.runs;
        }
        in_run = differs;
    }
    return c;
}

TEST(PhoneLongNumbers, FifteenCharactersFitTheFrameOnEveryAdapter) {
    for (const char* adapter : {"ega", "vga", "cga", "mcga", "herc", "egamono"}) {
        SCOPED_TRACE(adapter);
        // The same screen with and without the number: they differ in its characters only.
        picture with = load_png(shot_after(phone_screen_with("123456789012345", adapter), "key 51"));
        picture without = load_png(shot_after(phone_screen_with("", adapter), "key 51"));
        ASSERT_GT(with.width, 0);
        columns c = where_they_differ(with, without);
        // One run of columns a character where they are drawn in a colour of
        // their own; on two-colour screens they are cut out of the rays.
        if (std::string(adapter) == "ega" || std::string(adapter) == "vga") {
            EXPECT_EQ(c.runs, 15);
        }
        EXPECT_GT(c.left, 16);
        EXPECT_LT(c.right, with.width - 16);
        EXPECT_GT(c.top, 26);
        EXPECT_LT(c.bottom, with.height - 26);
        EXPECT_GT(c.right - c.left, with.width / 2);  // spread across the screen, not squeezed
    }
}

TEST(PhoneLongNumbers, ANumberTypedWithBlanksIsShownWholeAndSpokenWithPauses) {
    program_args args{.keys = "9P0161<Space>496<Space>0000<Enter><after 3000>3" + answer + "<Esc><after 3000><Esc>y",
                      .shots = true};
    args.data_dir = make_temp_dir();
    program_run run = run_program(args);
    ASSERT_EQ(read_file(args.data_dir + "/phone.no"), "0161-496-0000");

    std::vector<std::string> spoken;
    std::vector<long> at;
    for (size_t i = 0; i < run.trace.size(); ++i) {
        const std::string& line = run.trace[i];
        if (line.rfind("voice ", 0) == 0 && line.size() > 11 && line[7] == '.' && line[6] >= '0' && line[6] <= '9') {
            spoken.push_back(line.substr(6, 5));
            at.push_back(run.times[i]);
        }
    }
    const std::vector<std::string> digits = {"0.voc", "1.voc", "6.voc", "1.voc", "4.voc", "9.voc",
                                             "6.voc", "0.voc", "0.voc", "0.voc", "0.voc"};
    ASSERT_EQ(spoken, digits);
    const long step = at[1] - at[0];
    EXPECT_NEAR(at[4] - at[3], step + 400, 20);  // the first '-': a pause
    EXPECT_NEAR(at[7] - at[6], step + 400, 20);  // the second
    EXPECT_NEAR(at[5] - at[4], step, 2);
}

}  // namespace
