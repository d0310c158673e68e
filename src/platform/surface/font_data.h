// The two fonts, embedded at build time from Debian's font packages.
#pragma once
#include <cstdint>

// The VGA 8 x 8 console font in CP437 order: eight rows a glyph, top row
// first, the left-most pixel in the high bit.
extern const uint8_t font_bitmap8[256][8];

// The letters of the translations beyond ASCII, by their Unicode code
// points, in the bitmap font's style; drawn through program text's escape
// (platform/surface/font_text.h).
extern const int font_extra_count;
extern const uint32_t font_extra_unicode[];
extern const uint8_t font_bitmap8_extra[][8];

// The stroked Roman Triplex font for the printable ASCII codes 32-127 (then
// the extra letters, composed of a base glyph and its mark), in
// its own units (y grows downwards). A glyph's points are a polyline that
// lifts the pen at every font_stroke_pen_up point.
struct stroke_glyph {
    int8_t left, right;     // horizontal extent: advance = right - left
    uint16_t first, count;  // range in font_stroke_points
};
constexpr int8_t font_stroke_pen_up = -128;
extern const stroke_glyph font_stroke_glyphs[];  // 96 + font_extra_count
extern const int8_t font_stroke_points[][2];
extern const int font_stroke_cap_top;  // top of the capitals
extern const int font_stroke_baseline;
