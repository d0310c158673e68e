// The surface's one record and the small inline helpers every drawing
// operation shares. Internal to src/platform.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/surface/gfx.h"
#include "platform/surface/surface.h"

struct clip_rect {
    int l, t, r, b;  // inclusive, absolute; empty when l > r
};

struct surface_state {
    std::vector<uint8_t> fb;  // one byte a pixel
    int width = 0, height = 0;
    bool open = false;
    int16_t driver = 0, mode = 0;

    uint8_t colour_mask = 15;  // low bits kept by colour reduction
    bool two_colour = false;   // any non-zero colour is the foreground
    int colour_count = 16;

    // Viewport: absolute corners, and where drawing is allowed.
    int vp_l = 0, vp_t = 0, vp_r = -1, vp_b = -1;
    bool vp_clip = true;
    clip_rect clip{0, 0, -1, -1};

    uint8_t colour = 15;       // reduced drawing colour
    uint8_t fill_colour = 15;  // reduced fill colour
    int16_t fill_pattern = 1;
    int16_t background = 0;  // the colour index colour-0 pixels show as
    int cga_palette = -1;    // 0-3 in the 320 x 200 four-colour modes

    int pen_x = 0, pen_y = 0;  // viewport-relative
    text_settings text{0, 0, 1, 0, 2};

    int16_t adapter = GFX_VGA;
    int16_t adapter_mode = -1;
    int monitor = 0;

    surface_work_kind_hook kind_hook = nullptr;
};

extern surface_state g_surface;

inline uint8_t surface_reduce(int c) {
    if (g_surface.two_colour) return c != 0 ? 1 : 0;
    return static_cast<uint8_t>(c & g_surface.colour_mask);
}

// kind: a surface_work_kind; the pacing clock charges each kind its own cost.
inline void surface_charge(int pixels, int kind = WORK_LINE) {
    if (g_surface.kind_hook) g_surface.kind_hook(kind, pixels);
}

// Writes one absolute pixel if it lies in the clip rectangle; returns 1 when written.
inline int surface_plot_abs(int x, int y, uint8_t c) {
    const clip_rect& k = g_surface.clip;
    if (x < k.l || x > k.r || y < k.t || y > k.b) return 0;
    g_surface.fb[static_cast<size_t>(y) * g_surface.width + x] = c;
    return 1;
}

// Fills an absolute horizontal run [x1, x2] of row y, clipped; returns pixels written.
inline int surface_hspan_abs(int x1, int x2, int y, uint8_t c) {
    const clip_rect& k = g_surface.clip;
    if (y < k.t || y > k.b) return 0;
    if (x1 < k.l) x1 = k.l;
    if (x2 > k.r) x2 = k.r;
    if (x1 > x2) return 0;
    uint8_t* row = g_surface.fb.data() + static_cast<size_t>(y) * g_surface.width;
    std::memset(row + x1, c, static_cast<size_t>(x2 - x1 + 1));
    return x2 - x1 + 1;
}

// The same run in the fill colour and pattern.
int surface_fill_span_abs(int x1, int x2, int y);

// Bresenham line between absolute points, both ends drawn; returns pixels written.
int surface_line_abs(int x1, int y1, int x2, int y2, uint8_t c);

// The glyph rows of font 0 for a character code (CP437).
const uint8_t* surface_glyph(unsigned char ch);
