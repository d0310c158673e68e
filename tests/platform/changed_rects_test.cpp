// The rectangles of change between two pictures: every changed pixel
// covered, nothing outside the picture, few rectangles, and none for no change.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/surface/changed_rects.h"

namespace {

// Hands changed_rects pairs of 640 by 350 pictures, one byte a pixel, and checks the rectangles it
// gives back. The tests with a change start from two all-zero pictures and alter only the second
// one through set. Simple changes are compared with exact rectangles; the others go through
// expect_covers, which checks properties that hold for whatever split is chosen.
constexpr int W = 640, H = 350;

struct pair_of_pictures {
    // after is initialized from before, so before has to stay declared first.
    std::vector<uint8_t> before = std::vector<uint8_t>(static_cast<size_t>(W) * H, 0), after = before;
    void set(int x, int y, uint8_t c) { after[static_cast<size_t>(y) * W + x] = c; }
};

void expect_covers(const pair_of_pictures& p, const std::vector<pixel_rect>& rects) {
    ASSERT_LE(static_cast<int>(rects.size()), CHANGE_MAX_RECTS);
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FALSE(rects[i].empty());
        // Clipping to the picture gives the same rectangle back only if no part of it lies
        // outside.
        EXPECT_EQ(rect_intersection(rects[i], {0, 0, W, H}), rects[i]) << "inside the picture";
        for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_TRUE(rect_intersection(rects[i], rects[j]).empty());
    }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (p.before[static_cast<size_t>(y) * W + x] == p.after[static_cast<size_t>(y) * W + x]) continue;
            bool covered = false;
            for (const pixel_rect& r : rects) covered |= x >= r.x && x < r.right() && y >= r.y && y < r.bottom();
            ASSERT_TRUE(covered) << "changed pixel " << x << "," << y << " not covered";
        }
}

TEST(ChangedRects, NoneWhenNothingChanged) {
    pair_of_pictures p;
    EXPECT_TRUE(changed_rects(p.before.data(), p.after.data(), W, H).empty());
    EXPECT_TRUE(changed_rects(nullptr, nullptr, 0, 0).empty());
}

TEST(ChangedRects, OnePixelIsOneTileRow) {
    pair_of_pictures p;
    p.set(639, 349, 3);  // the last pixel, in a tile cut short by both edges
    auto rects = changed_rects(p.before.data(), p.after.data(), W, H);
    ASSERT_EQ(rects.size(), 1u);
    // Column 639 falls in the 16-pixel tile starting at 39 * 16 = 624, while the height is trimmed
    // to the one changed row.
    EXPECT_EQ(rects[0], (pixel_rect{624, 349, 16, 1}));
}

TEST(ChangedRects, TallStripeStaysOneRectangle) {
    pair_of_pictures p;
    for (int y = 3; y < 300; ++y) p.set(100, y, 7);
    auto rects = changed_rects(p.before.data(), p.after.data(), W, H);
    ASSERT_EQ(rects.size(), 1u);
    // Column 100 widens to the tile from 96 to 111; rows 3 to 299 make a height of 297.
    EXPECT_EQ(rects[0], (pixel_rect{96, 3, 16, 297}));
}

TEST(ChangedRects, SeparateChangesStaySeparate) {
    pair_of_pictures p;  // a pointer where it was and where it is, and a drawing far off
    for (int y = 10; y < 27; ++y) p.set(20 + y % 11, y, 15);
    for (int y = 200; y < 217; ++y) p.set(500 + y % 11, y, 15);
    for (int x = 300; x < 340; ++x) p.set(x, 100, 2);
    auto rects = changed_rects(p.before.data(), p.after.data(), W, H);
    expect_covers(p, rects);
    long long area = 0;
    for (const pixel_rect& r : rects) area += static_cast<long long>(r.w) * r.h;
    // One rectangle round all three changes would be at least 491 by 207, about 101,000 pixels, so
    // merging them fails here.
    EXPECT_LT(area, 3000) << "only near the changes";
}

TEST(ChangedRects, ScatteredChangesCoveredByFewRectangles) {
    std::mt19937 rng(11);
    for (int n : {1, 20, 200, 5000}) {
        pair_of_pictures p;
        // Colours run from 1 to 15, never 0, so a pixel set here always differs from the zero
        // picture.
        for (int i = 0; i < n; ++i)
            p.set(static_cast<int>(rng() % W), static_cast<int>(rng() % H), static_cast<uint8_t>(1 + rng() % 15));
        expect_covers(p, changed_rects(p.before.data(), p.after.data(), W, H));
    }
}

}  // namespace
