// Both fonts: glyphs, metrics, justification, size 0 and the console's glyphs.
#include <array>
#include <string>

#include "support/platform_probe.h"
#include "surface_test_support.h"

namespace {

// Text is drawn in the bitmap font (0) and the stroked font (1), then checked by reading pixels
// back, either as the bit rows of one cell or as the box around everything lit. The fixture gives
// each test an empty screen, which lit_box depends on because it sees every pixel that is not
// colour 0. Style and justification stay set from one call to the next, so tests set them before
// drawing and clear the viewport between cases.
class SurfaceText : public surface_test {};

// The rows of an 8 x 8 cell drawn at (x, y), high bit left.
std::array<int, 8> cell_rows(int x, int y) {
    // The leftmost pixel becomes bit 0x80, so .XX.XX.. reads as 0x6C. Testing for more than 0 also
    // leaves out the -1 that stands for no screen.
    std::array<int, 8> rows{};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (surface_pixel(x + c, y + r) > 0) rows[r] |= 0x80 >> c;
    return rows;
}

TEST_F(SurfaceText, BitmapFontIsTheCodePageOfThePc) {
    gfx_set_text_style(0, 0, 1);
    gfx_text_xy(0, 0, "\x03\x01\xDB");
    EXPECT_EQ(cell_rows(0, 0), (std::array<int, 8>{0x6C, 0xFE, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00})) << "heart";
    EXPECT_EQ(cell_rows(8, 0), (std::array<int, 8>{0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E})) << "smiley";
    EXPECT_EQ(cell_rows(16, 0), (std::array<int, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})) << "block";
    // Every digit and capital has a glyph of its own.
    std::set<std::array<int, 8>> shapes;
    for (char ch : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
        // Text adds dots without erasing the old ones, so without this the glyphs would pile up
        // and the shapes would not be those of single characters.
        gfx_clear_viewport();
        gfx_text_xy(0, 0, std::string(1, ch).c_str());
        shapes.insert(cell_rows(0, 0));
    }
    EXPECT_EQ(shapes.size(), 36u);
}

TEST_F(SurfaceText, BitmapGlyphsScaleToSizeTimesEightAndDrawOnlyTheirDots) {
    gfx_set_fill(1, 2);
    gfx_bar(0, 0, 100, 100);
    gfx_set_color(15);
    gfx_set_text_style(0, 0, 7);
    gfx_text_xy(0, 0, "\x03");
    // Heart row 0 is .XX.XX..: each dot a 7 x 7 block.
    EXPECT_EQ(surface_pixel(0, 0), 2) << "background kept where the glyph has no dot";
    // Dots 1 and 2 of the row cover x 7 to 20, and dot 3 from x 21 is empty.
    EXPECT_EQ(surface_pixel(7, 0), 15);
    EXPECT_EQ(surface_pixel(20, 6), 15);
    EXPECT_EQ(surface_pixel(21, 6), 2);
    EXPECT_EQ(surface_pixel(49, 55), 2) << "row 7 of the heart is empty";
    EXPECT_EQ(surface_pixel(21, 48), 15) << "row 6: the tip";
}

TEST_F(SurfaceText, SizeZeroPilesTheTextInOneCell) {
    gfx_set_text_style(0, 0, 0);
    EXPECT_EQ(gfx_text_width("911"), 0);
    // Size 0 does not advance, so the two halves share one cell: 32 + 32 = 64 lit pixels. At size
    // 1 the box would be 16 wide.
    gfx_text_xy(100, 100, "\xDC\xDF");  // lower and upper half blocks
    EXPECT_EQ(lit_box(), (box{100, 100, 107, 107}));
    EXPECT_EQ(lit_pixels().size(), 64u);
}

TEST_F(SurfaceText, MetricsFollowFontAndSize) {
    for (int16_t size : {1, 2, 3, 4, 7}) {
        gfx_set_text_style(0, 0, size);
        EXPECT_EQ(gfx_text_width("12345"), 8 * size * 5);
        EXPECT_EQ(gfx_text_height("12345"), 8 * size);
    }
    text_settings t{};
    gfx_set_text_justify(1, 0);
    // The style is set after the justification and must leave it unchanged.
    gfx_set_text_style(1, 0, 6);
    gfx_get_text_settings(&t);
    EXPECT_EQ(t.font, 1);
    EXPECT_EQ(t.direction, 0);
    EXPECT_EQ(t.size, 6);
    EXPECT_EQ(t.horiz, 1);
    EXPECT_EQ(t.vert, 0);

    gfx_set_text_style(1, 0, 1);
    int h1 = gfx_text_height("M");
    EXPECT_GE(h1, 6) << "size 1 is a heading about as tall as the bitmap text";
    EXPECT_LE(h1, 9);
    gfx_set_text_style(1, 0, 7);
    EXPECT_GT(gfx_text_width("TRY SAYING"), 400) << "size 7 fills most of the width";
    EXPECT_LE(gfx_text_width("THESE NUMBERS"), 640) << "and its longest line still fits";
    EXPECT_LT(gfx_text_width("1"), gfx_text_width("11"));
    EXPECT_LT(gfx_text_width("i"), gfx_text_width("M")) << "proportional";

    // What is drawn matches what is measured.
    gfx_set_text_justify(0, 2);
    gfx_text_xy(10, 10, "H");
    box k = lit_box();
    EXPECT_NEAR(k.b - k.t + 1, gfx_text_height("H"), 1);
    // The measured width may include space after the strokes, so it is only an upper limit, while
    // the height must agree to within a pixel.
    EXPECT_LE(k.r - k.l + 1, gfx_text_width("H"));
    EXPECT_GE(k.l, 10);
}

// An h of 0, 1 or 2 puts the point at the left, centre or right of the text, and a v of 0, 1 or 2
// at the bottom, centre or top. The cell's edges are inclusive: with h 1 the 32 pixels run from
// 100 - 16 = 84 to 115.
struct justify_case {
    int16_t h, v;
    box cell;
};

TEST_F(SurfaceText, JustificationPlacesTheTextAroundThePoint) {
    // Two full blocks at size 2: 32 x 16 pixels.
    const justify_case cases[] = {
        {0, 2, {100, 100, 131, 115}}, {1, 2, {84, 100, 115, 115}}, {2, 2, {68, 100, 99, 115}},
        {0, 1, {100, 92, 131, 107}},  {1, 1, {84, 92, 115, 107}},  {2, 0, {68, 84, 99, 99}},
    };
    gfx_set_text_style(0, 0, 2);
    for (const justify_case& c : cases) {
        gfx_clear_viewport();
        gfx_set_text_justify(c.h, c.v);
        gfx_move_to(7, 7);
        gfx_text_xy(100, 100, "\xDB\xDB");
        EXPECT_EQ(lit_box(), c.cell) << "h " << c.h << " v " << c.v;
        // Drawing from (7, 7) to (7, 9) crosses (7, 8) only if the pen is still where gfx_move_to
        // left it. It comes after the lit_box check because the line would widen that box.
        gfx_line_to(7, 9);
        EXPECT_EQ(surface_pixel(7, 8), 15) << "the pen is not moved by text";
    }
}

TEST_F(SurfaceText, StrokedTextSitsOnItsJustification) {
    gfx_set_text_style(1, 0, 6);
    int h = gfx_text_height("H");
    // The expected top follows from the measured height: the text hangs from y 200, stands on it
    // or is centred over it.
    struct {
        int16_t v;
        int top;
    } cases[] = {{2, 200}, {0, 200 - h}, {1, 200 - h / 2}};
    for (const auto& c : cases) {
        gfx_clear_viewport();
        gfx_set_text_justify(1, c.v);
        gfx_text_xy(300, 200, "H");
        box k = lit_box();
        EXPECT_NEAR(k.t, c.top, 1) << "v " << c.v;
        EXPECT_NEAR(k.b, c.top + h, 1) << "v " << c.v;
        EXPECT_NEAR((k.l + k.r) / 2, 300, 2) << "centred";
    }
}

TEST_F(SurfaceText, ConsoleGlyphsIgnoreTheViewportAndClearTheirCell) {
    gfx_set_fill(1, 4);
    gfx_bar(0, 0, 639, 349);
    // The cell at (8, 16) lies outside this viewport, so a glyph that was clipped or shifted by it
    // would miss the checks below.
    gfx_set_viewport(300, 300, 310, 310, 1);
    surface_console_glyph(8, 16, '\x03', 15);
    EXPECT_EQ(cell_rows(8, 16), (std::array<int, 8>{0x6C, 0xFE, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00}));
    EXPECT_EQ(surface_pixel(8, 16), 0) << "cell background in colour 0";
    EXPECT_EQ(surface_pixel(9, 16), 15);
    EXPECT_EQ(surface_pixel(16, 16), 4) << "nothing beyond the cell";
    // Only a 4 x 4 corner of the cell is on the screen, so (639, 349) is column 3, row 3 of the
    // glyph.
    surface_console_glyph(636, 346, 'A', 15);  // partly off the screen
    EXPECT_EQ(surface_pixel(636, 346), 0) << "cleared";
    EXPECT_EQ(surface_pixel(639, 349), 15) << "the dot in the corner cell";
}

}  // namespace
