// The test card: every primitive and both fonts at the sizes the program
// uses, compared pixel for pixel with the picture that was checked by eye.
// VOX_UPDATE_GOLDEN=1 rewrites tests/golden/test_card.png instead.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/surface/png_writer.h"
#include "support/run_program.h"
#include "surface_test_support.h"

namespace {

void draw_test_card() {
    gfx_set_background(0);
    gfx_set_viewport(0, 0, 639, 349, 1);
    gfx_clear_viewport();

    // The sixteen colours, each outlined.
    for (int c = 0; c < 16; ++c) {
        gfx_set_fill(1, static_cast<int16_t>(c));
        gfx_bar(static_cast<int16_t>(c * 40), 0, static_cast<int16_t>(c * 40 + 39), 17);
        gfx_set_color(c == 15 ? 8 : 15);
        gfx_rectangle(static_cast<int16_t>(c * 40), 0, static_cast<int16_t>(c * 40 + 39), 17);
    }

    // The whole code page in the bitmap font, 32 characters a row.
    gfx_set_color(15);
    gfx_set_text_style(0, 0, 1);
    gfx_set_text_justify(0, 2);
    for (int row = 0; row < 8; ++row) {
        char line[33];
        for (int i = 0; i < 32; ++i) line[i] = static_cast<char>(row * 32 + i == 0 ? ' ' : row * 32 + i);
        line[32] = 0;
        gfx_text_xy(0, static_cast<int16_t>(22 + row * 8), line);
    }

    // Bitmap sizes 2, 3, 4 and 7, and size 0 piling "911" into one cell.
    gfx_set_color(14);
    gfx_set_text_style(0, 0, 2);
    gfx_text_xy(264, 22, "Size 2");
    gfx_set_color(11);
    gfx_set_text_style(0, 0, 3);
    gfx_text_xy(264, 40, "3:\x03\x01");
    gfx_set_color(10);
    gfx_set_text_style(0, 0, 4);
    gfx_text_xy(400, 40, "4");
    gfx_set_color(4);
    gfx_set_text_style(0, 0, 7);
    gfx_text_xy(440, 22, "7");
    gfx_set_color(13);
    gfx_set_text_style(0, 0, 0);
    gfx_text_xy(520, 30, "911");

    // Stroked sizes 7, 6 and 1, the menu heading beside bitmap text.
    gfx_set_color(15);
    gfx_set_text_style(1, 0, 7);
    gfx_set_text_justify(1, 1);
    gfx_text_xy(240, 116, "TRY SAYING");
    gfx_set_color(9);
    gfx_set_text_style(1, 0, 6);
    gfx_set_text_justify(0, 2);
    gfx_text_xy(4, 150, "0123456789");
    gfx_set_color(14);
    gfx_set_text_style(1, 0, 1);
    gfx_text_xy(420, 150, "M A I N   M E N U     ");
    gfx_set_text_style(0, 0, 1);
    gfx_text_xy(420, 160, "  AGE abc");

    // Justification around a marked point: right/bottom and centre/centre.
    gfx_set_color(8);
    gfx_line(560, 170, 600, 170);
    gfx_line(580, 150, 580, 176);
    gfx_line(610, 185, 630, 185);
    gfx_line(620, 175, 620, 195);
    gfx_set_color(12);
    gfx_set_text_justify(2, 0);
    gfx_text_xy(580, 170, "RB");
    gfx_set_text_justify(1, 1);
    gfx_set_color(11);
    gfx_text_xy(620, 185, "C");

    // A balloon on its string, and the concentric reward ellipses.
    gfx_set_color(12);
    gfx_set_fill(1, 12);
    gfx_line(60, 250, 120, 345);
    gfx_fill_ellipse(60, 250, 33, 30);
    for (int n = 8; n >= 1; --n) {
        gfx_set_color(static_cast<int16_t>(n + 1));
        gfx_set_fill(1, static_cast<int16_t>(n + 1));
        gfx_fill_ellipse(180, 260, static_cast<int16_t>(9 * n), static_cast<int16_t>(5 * n));
    }
    gfx_set_color(15);
    gfx_set_fill(1, 2);
    gfx_fill_ellipse(180, 320, 20, 10);
    gfx_fill_ellipse(240, 320, 20, 20);

    // Circles, and a fan of lines at every kind of slope.
    gfx_set_color(14);
    gfx_circle(300, 250, 15);
    gfx_circle(300, 250, 40);
    for (int i = 0; i < 24; ++i) {
        double a = i * 3.14159265358979 / 12;
        gfx_set_color(static_cast<int16_t>(1 + i % 15));
        gfx_line(400, 270, static_cast<int16_t>(400 + std::lround(60 * std::cos(a))),
                 static_cast<int16_t>(270 + std::lround(45 * std::sin(a))));
    }
    gfx_set_color(7);
    gfx_move_to(340, 330);
    gfx_line_to(360, 345);
    gfx_line_to(380, 330);
    gfx_line_to(340, 330);

    // A clipping viewport with shapes across all four edges.
    gfx_set_color(8);
    gfx_rectangle(499, 209, 601, 281);
    gfx_set_viewport(500, 210, 600, 280, 1);
    gfx_set_color(15);
    gfx_set_fill(1, 6);
    gfx_fill_ellipse(0, 35, 33, 30);
    gfx_fill_ellipse(100, 70, 33, 30);
    gfx_line(-20, 60, 120, 10);
    gfx_set_fill(1, 3);
    gfx_bar(40, -10, 60, 10);
    gfx_set_text_style(1, 0, 6);
    gfx_set_text_justify(1, 1);
    gfx_set_color(14);
    gfx_text_xy(60, 75, "5");
    gfx_set_viewport(0, 0, 639, 349, 1);

    // The fill patterns.
    for (int p = 0; p < 12; ++p) {
        gfx_set_fill(static_cast<int16_t>(p), 11);
        gfx_bar(static_cast<int16_t>(430 + p * 17), 300, static_cast<int16_t>(445 + p * 17), 320);
    }

    // An image copied from the colour strip, and single pixels.
    std::vector<uint8_t> image(gfx_image_size(0, 0, 79, 17));
    gfx_get_image(0, 0, 79, 17, image.data());
    gfx_put_image(540, 328, image.data(), 0);
    for (int x = 430; x < 535; x += 3) gfx_put_pixel(static_cast<int16_t>(x), 340, static_cast<int16_t>(x));
}

bool read_png_rgb(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGB;
    w = static_cast<int>(img.width);
    h = static_cast<int>(img.height);
    rgb.resize(PNG_IMAGE_SIZE(img));
    bool ok = png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

class SurfaceGolden : public surface_test {};

TEST_F(SurfaceGolden, TestCardMatchesItsCheckedPicture) {
    draw_test_card();
    const std::string golden = std::string(VOX_SOURCE_DIR) + "/tests/golden/test_card.png";
    surface_view v = surface_current();
    if (std::getenv("VOX_UPDATE_GOLDEN")) {
        ASSERT_TRUE(write_png(golden.c_str(), v));
        GTEST_SKIP() << "rewrote " << golden;
    }
    // The PNG writer and the picture in one go: write, read back, compare.
    const std::string fresh = make_temp_dir() + "/test_card.png";
    ASSERT_TRUE(write_png(fresh.c_str(), v));
    int w = 0, h = 0, fw = 0, fh = 0;
    std::vector<uint8_t> want, got;
    ASSERT_TRUE(read_png_rgb(golden, w, h, want)) << golden;
    ASSERT_TRUE(read_png_rgb(fresh, fw, fh, got));
    ASSERT_EQ(w, v.width);
    ASSERT_EQ(h, v.height);
    ASSERT_EQ(fw, w);
    ASSERT_EQ(fh, h);
    int wrong = 0;
    for (int i = 0; i < w * h; ++i) {
        uint32_t shown = v.palette[v.pixels[i]];
        uint32_t in_file = uint32_t{got[3 * i]} << 16 | uint32_t{got[3 * i + 1]} << 8 | got[3 * i + 2];
        uint32_t expected = uint32_t{want[3 * i]} << 16 | uint32_t{want[3 * i + 1]} << 8 | want[3 * i + 2];
        ASSERT_EQ(in_file, shown) << "the PNG writer changed pixel " << i % w << "," << i / w;
        if (shown != expected && ++wrong <= 10)
            ADD_FAILURE() << "pixel " << i % w << "," << i / w << " is " << std::hex << shown << ", not " << expected;
    }
    EXPECT_EQ(wrong, 0);
    std::remove(fresh.c_str());
}

TEST(SurfacePng, WritingFailsCleanlyWithoutAPictureOrAPlace) {
    surface_view none{};
    EXPECT_FALSE(write_png("/tmp/never.png", none));
    open_screen();
    EXPECT_FALSE(write_png("/nonexistent-dir/x.png", surface_current()));
    gfx_close();
}

}  // namespace
