// Shared helpers for the surface tests: a fresh screen and ways to read it back.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/surface/gfx.h"
#include "platform/surface/surface.h"
#include "support/platform_probe.h"

using pixel_set = std::set<std::pair<int, int>>;

// Every pixel of the screen that is not colour 0, in absolute coordinates.
inline pixel_set lit_pixels() {
    pixel_set out;
    surface_view v = surface_current();
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x)
            if (v.pixels[y * v.width + x] != 0) out.insert({x, y});
    return out;
}

struct box {
    int l, t, r, b;
    bool operator==(const box&) const = default;
};

// The bounding box of the lit pixels; l > r when nothing is lit.
inline box lit_box() {
    box k{1 << 20, 1 << 20, -1, -1};
    for (auto [x, y] : lit_pixels()) {
        k.l = std::min(k.l, x);
        k.t = std::min(k.t, y);
        k.r = std::max(k.r, x);
        k.b = std::max(k.b, y);
    }
    return k;
}

inline void open_screen(int16_t driver = GFX_EGA, int16_t mode = 1) {
    surface_set_adapter(GFX_VGA, -1);
    surface_set_monitor(0);
    count_drawing_work(nullptr);
    ASSERT_EQ(gfx_open(driver, mode, ""), 0);
}

struct surface_test : ::testing::Test {
    void SetUp() override { open_screen(); }
    void TearDown() override {
        gfx_close();
        surface_set_adapter(GFX_VGA, -1);
        count_drawing_work(nullptr);
    }
};
