/*
 * Reads the in-memory screen back as values a test can compare. The readers take the surface as it
 * stands at the call, so a test opens the screen and draws first. picture_now and read_png bring
 * screen and golden file into the same RGB form for compare_pictures, and
 * expect_screen_matches_golden runs that whole path.
 */
#include "support/screen_picture.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/surface/gfx.h"
#include "platform/surface/png_writer.h"
#include "platform/surface/surface.h"
#include "state/program_state.h"
#include "support/platform_probe.h"
#include "support/png_read.h"

void open_screen(int16_t driver, int16_t mode) {
    gfx_close();
    surface_set_adapter(driver, mode);
    // A failed assertion returns from this function only: state keeps its old values and the
    // calling test runs on.
    ASSERT_EQ(gfx_open(driver, mode, ""), 0);
    // Clears what an earlier test left, so it has to come before the fields set below.
    state = program_state{};
    state.graph_driver = driver;
    state.graph_mode = mode;
    state.max_x = gfx_max_x();
    state.max_y = gfx_max_y();
    state.center_x = int16_t(state.max_x / 2);
    state.center_y = int16_t(state.max_y / 2);
    state.x_shift = driver == GFX_HERC ? 40 : 0;
    state.voice_on = false;
}

std::ostream& operator<<(std::ostream& out, const extent& e) {
    return out << "(" << e.left << ", " << e.top << ")-(" << e.right << ", " << e.bottom << ")";
}

int pixel(int x, int y) { return surface_pixel(x, y); }

picture picture_now() {
    surface_view v = surface_current();
    picture p;
    p.width = v.width;
    p.height = v.height;
    p.rgb.resize(size_t(v.width) * size_t(v.height));
    // Masking drops the bits above the 24-bit colour, which would otherwise count as differences.
    // Two palette indices with the same colour compare equal here, unlike in pixel().
    for (size_t i = 0; i < p.rgb.size(); ++i) p.rgb[i] = v.palette[v.pixels[i]] & 0xFFFFFF;
    return p;
}

bool read_png(const std::string& path, picture& out) { return read_png_rgb(path, out.width, out.height, out.rgb); }

std::string golden_path(const std::string& name) { return std::string(VOX_SOURCE_DIR) + "/tests/golden/" + name; }

bool regenerating_goldens() { return std::getenv("VOX_REGENERATE_GOLDEN") != nullptr; }

std::string compare_pictures(const picture& expected, const picture& actual) {
    // at() checks no bounds and the loops use actual's size for both pictures, so unequal sizes
    // must return here.
    if (expected.width != actual.width || expected.height != actual.height)
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    long differing = 0;
    std::string first;
    // The count rises only on a mismatch, and the block runs only while it was still 0: three
    // mismatches give 3 and the position of the topmost, leftmost one.
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
            if (expected.at(x, y) != actual.at(x, y) && differing++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "first at (%d, %d): %06X, expected %06X", x, y, actual.at(x, y),
                              expected.at(x, y));
                first = text;
            }
    if (differing == 0) return "";
    return std::to_string(differing) + " pixels differ, " + first;
}

void expect_screen_matches_golden(const std::string& name) {
    const std::string path = golden_path(name);
    if (regenerating_goldens()) {
        ASSERT_TRUE(write_png(path.c_str(), surface_current())) << path;
        return;
    }
    picture expected;
    ASSERT_TRUE(read_png(path, expected)) << "cannot read " << path;
    std::string difference = compare_pictures(expected, picture_now());
    if (!difference.empty()) {
        std::string actual_path = std::string(VOX_BUILD_DIR) + "/actual_" + name;
        write_png(actual_path.c_str(), surface_current());
        ADD_FAILURE() << name << ": " << difference << " (actual picture in " << actual_path << ")";
    }
}

extent screen_extent_of_colour(int colour) {
    surface_view v = surface_current();
    // Compares palette indices, not RGB; an absent colour gives (0, 0)-(-1, -1).
    return extent_of([&](int x, int y) { return pixel(x, y) == colour; }, v.width, v.height);
}
