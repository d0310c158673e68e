// Saving and putting back screen rectangles.
#include <vector>

#include "support/platform_probe.h"
#include "surface_test_support.h"

namespace {

// Rectangles of the screen are saved to byte buffers and put back, and the pixels then read from
// the screen are compared with what was there before. The fixture opens a fresh 640 x 350 screen
// for each test. Drawing, getting and putting take coordinates relative to the current viewport,
// while snapshot and lit_box read absolute ones, so the expected positions add the viewport's
// corner.
class SurfaceImage : public surface_test {
protected:
    // A picture where nearly every pixel differs from its neighbours.
    void paint_noise() {
        // One step right adds 7 + y modulo 16, so neighbours in a row are equal only where y % 16
        // is 9.
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x)
                gfx_put_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y), (x * 7 + y * 13 + x * y) & 15);
    }
    std::vector<int> snapshot(box k) {
        std::vector<int> out;
        for (int y = k.t; y <= k.b; ++y)
            for (int x = k.l; x <= k.r; ++x) out.push_back(surface_pixel(x, y));
        return out;
    }
};

TEST_F(SurfaceImage, SaveUnderRoundTripsExactly) {
    paint_noise();
    // The exit dialog's rectangle around the EGA centre.
    const box k{319 - 150, 174 - 20, 319 + 150, 174 + 20};
    uint16_t size = gfx_image_size(k.l, k.t, k.r, k.b);
    // Both corners are inclusive: 301 x 41 pixels, or 12341 bytes at one byte a pixel, with fewer
    // than 16 bytes on top.
    EXPECT_GE(size, 301u * 41u);
    EXPECT_LT(size, 301u * 41u + 16u);
    std::vector<uint8_t> buffer(size);
    std::vector<int> before = snapshot(k);
    gfx_get_image(k.l, k.t, k.r, k.b, buffer.data());
    gfx_set_fill(1, 0);
    gfx_bar(k.l, k.t, k.r, k.b);
    gfx_set_color(7);
    gfx_rectangle(k.l + 3, k.t + 3, k.r - 3, k.b - 3);
    gfx_put_image(k.l, k.t, buffer.data(), 0);
    EXPECT_EQ(snapshot(k), before);
    EXPECT_EQ(snapshot({0, 0, 639, 349}).size(), 640u * 350u);

    // Relative to the viewport, and put anywhere.
    gfx_set_viewport(100, 100, 400, 300, 1);
    std::vector<uint8_t> small(gfx_image_size(0, 0, 9, 4));
    gfx_get_image(0, 0, 9, 4, small.data());
    // Local (0, 0) is screen (100, 100) here, so the put at (50, 60) must land at (150, 160).
    std::vector<int> piece = snapshot({100, 100, 109, 104});
    gfx_put_image(50, 60, small.data(), 0);
    EXPECT_EQ(snapshot({150, 160, 159, 164}), piece);
}

TEST_F(SurfaceImage, PutIsClippedAtTheViewport) {
    paint_noise();
    std::vector<uint8_t> buffer(gfx_image_size(0, 0, 19, 19));
    gfx_get_image(0, 0, 19, 19, buffer.data());
    gfx_set_fill(1, 0);
    gfx_bar(0, 0, 639, 349);
    gfx_set_viewport(100, 100, 109, 109, 1);
    // The 20 x 20 image would cover x 95 to 114 and y 103 to 122. Five columns are cut at the
    // left, so source column 5 lands on x 100.
    gfx_put_image(-5, 3, buffer.data(), 0);  // across the left and bottom edges
    EXPECT_EQ(lit_box().l, 100);
    EXPECT_EQ(lit_box().b, 109);
    EXPECT_EQ(lit_box().r, 109);
    EXPECT_EQ(surface_pixel(100, 103), (5 * 7) & 15) << "source pixel (5, 0)";
    gfx_put_image(200, 200, buffer.data(), 0);  // wholly outside
    EXPECT_EQ(lit_box(), (box{100, 103, 109, 109}));
}

TEST_F(SurfaceImage, OversizedRectanglesAreRefusedSafely) {
    EXPECT_EQ(gfx_image_size(0, 0, 639, 349), 0xFFFF) << "too big for a 16-bit size";
    paint_noise();
    // 640 x 350 is 224000 pixels, far more than this buffer holds.
    std::vector<uint8_t> buffer(0xFFFF);
    gfx_get_image(0, 0, 639, 349, buffer.data());  // must not write past the buffer
    std::vector<int> before = snapshot({0, 0, 639, 349});
    gfx_put_image(0, 0, buffer.data(), 0);
    EXPECT_EQ(snapshot({0, 0, 639, 349}), before) << "an empty image puts nothing";
}

TEST_F(SurfaceImage, PutOperationsCombineWithTheScreen) {
    gfx_put_pixel(0, 0, 12);
    std::vector<uint8_t> one(gfx_image_size(0, 0, 0, 0));
    gfx_get_image(0, 0, 0, 0, one.data());
    // The image is one pixel of colour 12. The operations are copy, xor (10 ^ 12 = 6), or (3 | 12
    // = 15), and (10 & 12 = 8) and inverted copy (~12 & 15 = 3).
    struct {
        int16_t op;
        int under, result;
    } cases[] = {{0, 3, 12}, {1, 10, 6}, {2, 3, 15}, {3, 10, 8}, {4, 0, 3}};
    for (const auto& c : cases) {
        gfx_put_pixel(5, 5, static_cast<int16_t>(c.under));
        gfx_put_image(5, 5, one.data(), c.op);
        EXPECT_EQ(surface_pixel(5, 5), c.result) << "op " << c.op;
    }
}

}  // namespace
