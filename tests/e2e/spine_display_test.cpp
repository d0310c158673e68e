// The display mode each adapter runs in, seen in the screen the program shows.
#include <gtest/gtest.h>

#include "support/run_program.h"

namespace {

// Width and height from a PNG's header.
bool png_size(const std::string& png, int* w, int* h) {
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return false;
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    *w = static_cast<int>(be32(16));
    *h = static_cast<int>(be32(20));
    return true;
}

TEST(SpineDisplay, EachAdapterRunsInItsMode) {
    struct {
        const char* adapter;
        int w, h;
    } cases[] = {
        {"vga", 640, 350},   // VGA runs as EGA: never 640 x 480
        {"mcga", 640, 200},  // MCGA runs as CGA
        {"ega", 640, 350},  {"ega64", 640, 350}, {"egamono", 640, 350}, {"cga", 640, 200}, {"herc", 720, 348},
    };
    for (const auto& c : cases) {
        program_run run = run_program({.keys = "<Esc>y", .extra = {"--adapter", c.adapter}, .shots = true});
        EXPECT_EQ(run.exit_status, 0) << c.adapter;
        int w = 0, h = 0;
        ASSERT_TRUE(png_size(read_file(run.shots_dir + "/0001.png"), &w, &h)) << c.adapter;
        EXPECT_EQ(w, c.w) << c.adapter;
        EXPECT_EQ(h, c.h) << c.adapter;
    }
}

TEST(SpineDisplay, ModeTheSurfaceCannotOpenGivesTheGraphicsMessage) {
    program_run run = run_program({.keys = "<Esc>y", .extra = {"--adapter", "ega:7"}});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.stderr_text.rfind(" NO GRAPHIC DETECTED - Graphics System Error: ", 0), 0u) << run.stderr_text;
}

}  // namespace
