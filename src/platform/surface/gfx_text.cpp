// Text in the 8 x 8 bitmap font and in the stroked font, placed by the
// justification in force, and the console's glyphs over the picture.
#include <algorithm>
#include <cstring>

#include "platform/surface/font_data.h"
#include "platform/surface/font_text.h"
#include "platform/surface/surface_state.h"
#include "platform/surface/text_hook.h"

namespace {

constexpr int max_text_size = 10;

void (*text_hook)(const drawn_text&) = nullptr;

// Stroked font units to pixels: size times 8/25, so that size 1 capitals are
// about as tall as the bitmap font's and size 7 spans most of a 640 width.
constexpr int stroke_num = 8, stroke_den = 25;

int div_round(long a, long b) { return static_cast<int>(a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b)); }

int stroke_px(long units, int size) { return div_round(units * size * stroke_num, stroke_den); }

const stroke_glyph* stroke_for(int glyph) {
    if (glyph >= font_first_extra_glyph) return &font_stroke_glyphs[96 + glyph - font_first_extra_glyph];
    return (glyph >= 32 && glyph < 128) ? &font_stroke_glyphs[glyph - 32] : &font_stroke_glyphs['?' - 32];
}

const uint8_t* bitmap_for(int glyph) {
    return glyph >= font_first_extra_glyph ? font_bitmap8_extra[glyph - font_first_extra_glyph] : font_bitmap8[glyph];
}

long stroke_units(const char* text) {
    long units = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        const stroke_glyph* g = stroke_for(font_next_glyph(p));
        units += g->right - g->left;
    }
    return units;
}

int16_t saturate(long v) { return static_cast<int16_t>(std::clamp<long>(v, -32768, 32767)); }

long text_width_px(const char* text) {
    const text_settings& t = g_surface.text;
    if (!text) return 0;
    if (t.font == 1) return stroke_px(stroke_units(text), t.size);
    return 8L * t.size * static_cast<long>(font_glyph_count(text));
}

int text_height_px() {
    const text_settings& t = g_surface.text;
    if (t.font == 1) return stroke_px(font_stroke_baseline - font_stroke_cap_top, t.size);
    return 8 * t.size;
}

// One glyph of the bitmap font with its top-left corner at absolute (x, y),
// each dot drawn as a scale x scale block; only the set dots are drawn.
int bitmap_glyph_abs(int x, int y, int glyph, int scale, uint8_t c) {
    const uint8_t* rows = bitmap_for(glyph);
    int n = 0;
    for (int r = 0; r < 8; ++r) {
        uint8_t bits = rows[r];
        int col = 0;
        while (bits) {
            if (!(bits & 0x80)) {
                bits = static_cast<uint8_t>(bits << 1);
                ++col;
                continue;
            }
            int run = 0;
            while (bits & 0x80) {
                bits = static_cast<uint8_t>(bits << 1);
                ++run;
            }
            int x1 = x + col * scale, x2 = x1 + run * scale - 1;
            for (int k = 0; k < scale; ++k) n += surface_hspan_abs(x1, x2, y + r * scale + k, c);
            col += run;
        }
    }
    return n;
}

int bitmap_text_abs(int x, int y, const char* text, int size, uint8_t c) {
    int scale = std::max(size, 1), advance = 8 * size, n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; x += advance) {
        if (x > g_surface.clip.r) break;  // the rest lies beyond the right edge
        n += bitmap_glyph_abs(x, y, font_next_glyph(p), scale, c);
    }
    return n;
}

// Stroked text whose capitals start at absolute row top.
int stroke_text_abs(int x, int top, const char* text, int size, uint8_t c) {
    int baseline = top + stroke_px(font_stroke_baseline - font_stroke_cap_top, size);
    long pen = 0;  // font units from the start of the text
    int n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        const stroke_glyph* g = stroke_for(font_next_glyph(p));
        if (x + stroke_px(pen, size) > g_surface.clip.r + 1) break;  // beyond the right edge
        bool down = false;
        int px = 0, py = 0;
        for (int k = 0; k < g->count; ++k) {
            const int8_t* v = font_stroke_points[g->first + k];
            if (v[0] == font_stroke_pen_up) {
                down = false;
                continue;
            }
            int qx = x + stroke_px(pen + v[0] - g->left, size);
            int qy = baseline + stroke_px(v[1] - font_stroke_baseline, size);
            if (down) n += surface_line_abs(px, py, qx, qy, c);
            px = qx;
            py = qy;
            down = true;
        }
        pen += g->right - g->left;
    }
    return n;
}

}  // namespace

void surface_on_text(void (*hook)(const drawn_text&)) { text_hook = hook; }

const uint8_t* surface_glyph(unsigned char ch) { return font_bitmap8[ch]; }

void gfx_set_text_style(int16_t font, int16_t direction, int16_t size) {
    text_settings& t = g_surface.text;
    t.font = font == 1 ? 1 : 0;  // no other font is built in: the bitmap font stands in
    t.direction = direction;
    t.size = static_cast<int16_t>(std::clamp<int>(size, 0, max_text_size));
}

void gfx_set_text_justify(int16_t horiz, int16_t vert) {
    text_settings& t = g_surface.text;
    if (horiz >= 0 && horiz <= 2) t.horiz = horiz;
    if (vert >= 0 && vert <= 2) t.vert = vert;
}

void gfx_get_text_settings(text_settings* out) { *out = g_surface.text; }

int16_t gfx_text_width(const char* text) { return saturate(text_width_px(text)); }

int16_t gfx_text_height(const char*) { return saturate(text_height_px()); }

void gfx_text_xy(int16_t x, int16_t y, const char* text) {
    const surface_state& s = g_surface;
    const text_settings& t = s.text;
    if (!text) return;
    long w = text_width_px(text), h = text_height_px();
    long left = x + s.vp_l, top = y + s.vp_t;
    if (t.horiz == 1) left -= w / 2;
    if (t.horiz == 2) left -= w;
    if (t.vert == 1) top -= h / 2;
    if (t.vert == 0) top -= h;
    // Text that starts beyond any screen draws nothing, and keeps the arithmetic small.
    if (left < -32768 || left > 32767 || top < -32768 || top > 32767) {
        surface_charge(0, WORK_TEXT);
        return;
    }
    int l = static_cast<int>(left), tp = static_cast<int>(top);
    if (text_hook && *text) {
        const int right = l + static_cast<int>(w) - 1, bottom = tp + static_cast<int>(h) - 1;
        text_hook({text, l, tp, right, bottom, s.clip.l, s.clip.t, s.clip.r, s.clip.b, t.font, t.size});
    }
    int n =
        t.font == 1 ? stroke_text_abs(l, tp, text, t.size, s.colour) : bitmap_text_abs(l, tp, text, t.size, s.colour);
    surface_charge(n, WORK_TEXT);
}

void surface_console_glyph(int x, int y, unsigned char ch, int colour) {
    surface_state& s = g_surface;
    if (!s.open) return;
    clip_rect saved = s.clip;
    s.clip = {0, 0, s.width - 1, s.height - 1};
    int n = 0;
    for (int r = 0; r < 8; ++r) n += surface_hspan_abs(x, x + 7, y + r, 0);
    bitmap_glyph_abs(x, y, ch, 1, surface_reduce(colour));
    s.clip = saved;
    surface_charge(n, WORK_TEXT);
}
