// In-process screens for the shell's tests: open the surface as an adapter,
// read pixels and pictures, and hold pictures against golden PNGs.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Opens graphics as the given adapter and mode and fills program_state's
// metrics as start-up does, with the voice off so nothing is played.
void open_screen(int16_t driver, int16_t mode);

// Absolute colour index at (x, y).
int pixel(int x, int y);

// The screen as 0xRRGGBB values, through the palette in force.
struct picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};
picture picture_now();
bool read_png(const std::string& path, picture& out);

// Smallest rectangle holding every pixel for which keep(colour) holds; empty
// (right < left) when none does.
struct extent {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool operator==(const extent&) const = default;
};
std::ostream& operator<<(std::ostream& out, const extent& e);
template <class Keep>
extent extent_of(Keep keep, int width, int height) {
    extent e{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (keep(x, y)) {
                if (x < e.left) e.left = x;
                if (x > e.right) e.right = x;
                if (y < e.top) e.top = y;
                if (y > e.bottom) e.bottom = y;
            }
    if (e.right < 0) e = extent{};
    return e;
}

// Where the golden PNGs live, and whether the run writes them instead of
// checking them (VOX_REGENERATE_GOLDEN set).
std::string golden_path(const std::string& name);
bool regenerating_goldens();

// Empty when the two pictures are equal, else a description of the first difference.
std::string compare_pictures(const picture& expected, const picture& actual);

// Checks the screen now against a golden PNG, or writes it when regenerating.
// On a mismatch the actual picture is written next to the build for looking at.
void expect_screen_matches_golden(const std::string& name);

extent screen_extent_of_colour(int colour);
