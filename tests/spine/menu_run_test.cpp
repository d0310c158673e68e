// The menu as the program shows it: the first screen of a headless run in each
// adapter's layout, held pixel for pixel against golden PNGs.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/screen_picture.h"

namespace {

TEST(MenuRun, FirstScreenOfEachAdapterMatchesItsGolden) {
    for (std::string adapter : {"ega", "vga", "cga", "mcga", "herc"}) {
        SCOPED_TRACE(adapter);
        program_run run = run_program({.keys = "", .extra = {"--adapter", adapter}, .shots = true, .sound = true});
        EXPECT_EQ(run.exit_status, 3);
        const std::string shot = run.shots_dir + "/0001.png";
        const std::string golden = golden_path("menu_" + adapter + ".png");
        if (regenerating_goldens()) {
            write_file(golden, read_file(shot));
            continue;
        }
        picture expected, actual;
        ASSERT_TRUE(read_png(golden, expected)) << golden;
        ASSERT_TRUE(read_png(shot, actual)) << shot;
        EXPECT_EQ(compare_pictures(expected, actual), "") << "shot kept in " << shot;
    }
}

}  // namespace
