// Viewport, clipping and the drawing and fill colours.
#include "platform/surface/surface_state.h"

namespace {

// Eight rows of eight pixels each, set bit = fill colour, clear bit = colour 0.
constexpr uint8_t fill_patterns[12][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},                          // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},              // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0, 0x08, 0, 0x80, 0, 0x08, 0},              // wide dots
    {0x88, 0, 0x22, 0, 0x88, 0, 0x22, 0},              // close dots
};

void update_clip() {
    surface_state& s = g_surface;
    if (!s.open) {
        s.clip = {0, 0, -1, -1};
    } else if (s.vp_clip) {
        s.clip = {s.vp_l, s.vp_t, s.vp_r, s.vp_b};
    } else {
        s.clip = {0, 0, s.width - 1, s.height - 1};
    }
}

}  // namespace

int surface_fill_span_abs(int x1, int x2, int y) {
    const surface_state& s = g_surface;
    if (s.fill_pattern == 1) return surface_hspan_abs(x1, x2, y, s.fill_colour);
    if (s.fill_pattern == 0) return surface_hspan_abs(x1, x2, y, 0);
    const clip_rect& k = s.clip;
    if (y < k.t || y > k.b) return 0;
    if (x1 < k.l) x1 = k.l;
    if (x2 > k.r) x2 = k.r;
    if (x1 > x2) return 0;
    uint8_t bits = fill_patterns[s.fill_pattern][y & 7];
    uint8_t* row = g_surface.fb.data() + static_cast<size_t>(y) * s.width;
    for (int x = x1; x <= x2; ++x) row[x] = (bits & (0x80 >> (x & 7))) ? s.fill_colour : 0;
    return x2 - x1 + 1;
}

void gfx_set_viewport(int16_t l, int16_t t, int16_t r, int16_t b, int16_t clip) {
    surface_state& s = g_surface;
    // A viewport that is inverted or leaves the screen is refused, as the
    // period's libraries did, and the old one stays.
    if (!s.open || l < 0 || t < 0 || r >= s.width || b >= s.height || l > r || t > b) return;
    s.vp_l = l;
    s.vp_t = t;
    s.vp_r = r;
    s.vp_b = b;
    s.vp_clip = clip != 0;
    s.pen_x = s.pen_y = 0;
    update_clip();
}

void gfx_clear_viewport() {
    surface_state& s = g_surface;
    s.pen_x = s.pen_y = 0;
    if (!s.open) return;
    int w = s.vp_r - s.vp_l + 1;
    for (int y = s.vp_t; y <= s.vp_b; ++y)
        std::memset(s.fb.data() + static_cast<size_t>(y) * s.width + s.vp_l, 0, static_cast<size_t>(w));
    surface_charge(w * (s.vp_b - s.vp_t + 1), WORK_CLEAR);
}

void gfx_set_background(int16_t c) { g_surface.background = static_cast<int16_t>(c & 15); }

void gfx_set_color(int16_t c) { g_surface.colour = surface_reduce(c); }

void gfx_set_fill(int16_t pattern, int16_t c) {
    // Pattern 12 is a user pattern the program never defines: solid.
    g_surface.fill_pattern = (pattern >= 0 && pattern < 12) ? pattern : 1;
    g_surface.fill_colour = surface_reduce(c);
}
