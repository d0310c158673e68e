// Lines, the pen, rectangles, bars and single pixels.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/surface/surface_state.h"

namespace {

// Draws a column with both ends included, in absolute coordinates, and returns the number of
// pixels written. The ends are put in order first and then trimmed to the clip, so the pointer is
// formed only for a row inside it; ends still crossed after trimming mean the column lies wholly
// above or below.
int vertical_span_abs(int x, int y1, int y2, uint8_t c) {
    const surface_state& s = g_surface;
    const clip_rect& k = s.clip;
    if (x < k.l || x > k.r) return 0;
    if (y1 > y2) std::swap(y1, y2);
    if (y1 < k.t) y1 = k.t;
    if (y2 > k.b) y2 = k.b;
    if (y1 > y2) return 0;
    uint8_t* p = g_surface.fb.data() + static_cast<size_t>(y1) * s.width + x;
    for (int y = y1; y <= y2; ++y, p += s.width) *p = c;
    return y2 - y1 + 1;
}

// The core of Bresenham's algorithm; Checked selects the per-pixel clip test.
template <bool Checked>
int bresenham(int x1, int y1, int x2, int y2, uint8_t c) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const int w = g_surface.width;
    uint8_t* fb = g_surface.fb.data();
    int written = 0;
    auto plot = [&](int x, int y) {
        if constexpr (Checked) {
            written += surface_plot_abs(x, y, c);
        } else {
            // No test here: the unchecked form may run only when both ends lie inside the clip,
            // which surface_line_abs makes sure of.
            fb[static_cast<size_t>(y) * w + x] = c;
            ++written;
        }
    };
    // Steps along the longer axis, one pixel a step, so the line has no gaps.
    if (dx >= dy) {
        // The sign of d tells when to move on the shorter axis. From (0,0) to (4,2) it starts at 0
        // and then alternates between 4 and 0, giving (0,0), (1,0), (2,1), (3,1), (4,2).
        int d = 2 * dy - dx;
        for (int x = x1, y = y1;; x += sx) {
            plot(x, y);
            // Testing between the plot and the step draws the end pixel too and stops before
            // stepping past it.
            if (x == x2) break;
            if (d > 0) {
                y += sy;
                d -= 2 * dx;
            }
            d += 2 * dy;
        }
    } else {
        int d = 2 * dx - dy;
        for (int x = x1, y = y1;; y += sy) {
            plot(x, y);
            if (y == y2) break;
            if (d > 0) {
                x += sx;
                d -= 2 * dy;
            }
            d += 2 * dx;
        }
    }
    return written;
}

}  // namespace

// Returns the number of pixels written, which the callers pass to surface_charge. Level and
// upright lines go to the span routines, which clip once for the whole run; only slanted ones need
// Bresenham.
int surface_line_abs(int x1, int y1, int x2, int y2, uint8_t c) {
    if (y1 == y2) {
        if (x1 > x2) std::swap(x1, x2);
        return surface_hspan_abs(x1, x2, y1, c);
    }
    if (x1 == x2) return vertical_span_abs(x1, y1, y2, c);
    // Always step from the same end, so a line and its reverse are the same pixels.
    if (std::abs(x2 - x1) >= std::abs(y2 - y1) ? x1 > x2 : y1 > y2) {
        // A tie, d == 0, stays on the old row, so direction matters: drawn backwards, (0,0) to
        // (4,2) would pass through (3,2) and (1,1) instead of (3,1) and (1,0).
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const clip_rect& k = g_surface.clip;
    // Rejects only lines wholly to one side of the clip. One that slips past a corner goes on to
    // the checked form, which tests each pixel.
    if (std::max(x1, x2) < k.l || std::min(x1, x2) > k.r || std::max(y1, y2) < k.t || std::min(y1, y2) > k.b) return 0;
    // A line between two points of a rectangle never leaves it, so testing the ends is enough to
    // drop the test for each pixel.
    bool inside = x1 >= k.l && x1 <= k.r && x2 >= k.l && x2 <= k.r && y1 >= k.t && y1 <= k.b && y2 >= k.t && y2 <= k.b;
    return inside ? bresenham<false>(x1, y1, x2, y2, c) : bresenham<true>(x1, y1, x2, y2, c);
}

void gfx_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const surface_state& s = g_surface;
    surface_charge(surface_line_abs(x1 + s.vp_l, y1 + s.vp_t, x2 + s.vp_l, y2 + s.vp_t, s.colour), WORK_LINE);
}

void gfx_move_to(int16_t x, int16_t y) {
    // The pen is kept relative to the viewport; gfx_line_to adds the origin when it draws.
    g_surface.pen_x = x;
    g_surface.pen_y = y;
}

void gfx_line_to(int16_t x, int16_t y) {
    surface_state& s = g_surface;
    int n = surface_line_abs(s.pen_x + s.vp_l, s.pen_y + s.vp_t, x + s.vp_l, y + s.vp_t, s.colour);
    // Moved only after drawing, since the line starts at the old position, and moved to the
    // requested end even when the line was clipped.
    s.pen_x = x;
    s.pen_y = y;
    surface_charge(n, WORK_LINE);
}

void gfx_rectangle(int16_t l, int16_t t, int16_t r, int16_t b) {
    const surface_state& s = g_surface;
    int x1 = std::min(l, r) + s.vp_l, x2 = std::max(l, r) + s.vp_l;
    int y1 = std::min(t, b) + s.vp_t, y2 = std::max(t, b) + s.vp_t;
    int n = surface_hspan_abs(x1, x2, y1, s.colour);
    // A rectangle one row high has its top and bottom in the same row, which must not be drawn and
    // counted twice.
    if (y2 > y1) n += surface_hspan_abs(x1, x2, y2, s.colour);
    // The sides cover only the rows between the edges, so each corner counts once: 10 wide and 5
    // high gives 10 + 10 + 3 + 3 = 26 pixels.
    if (y2 - y1 > 1) {
        n += vertical_span_abs(x1, y1 + 1, y2 - 1, s.colour);
        if (x2 > x1) n += vertical_span_abs(x2, y1 + 1, y2 - 1, s.colour);
    }
    surface_charge(n, WORK_RECTANGLE);
}

void gfx_bar(int16_t l, int16_t t, int16_t r, int16_t b) {
    const surface_state& s = g_surface;
    const clip_rect& k = s.clip;
    // Puts the corners in order, moves them by the viewport's origin and trims them to the clip;
    // crossed ends then mean nothing is visible.
    int x1 = std::max(std::min(l, r) + s.vp_l, k.l), x2 = std::min(std::max(l, r) + s.vp_l, k.r);
    int y1 = std::max(std::min(t, b) + s.vp_t, k.t), y2 = std::min(std::max(t, b) + s.vp_t, k.b);
    if (x1 > x2 || y1 > y2) {
        surface_charge(0, WORK_BAR);
        return;
    }
    int n = 0;
    // Only pattern 1 is filled with the plain fill colour here; any other goes row by row through
    // surface_fill_span_abs.
    if (s.fill_pattern == 1 && x1 == 0 && x2 == s.width - 1) {
        // Whole rows lie end to end: one fill for the lot.
        n = s.width * (y2 - y1 + 1);
        // With one byte a pixel, n is both the pixel count to charge and the byte count to set.
        std::memset(g_surface.fb.data() + static_cast<size_t>(y1) * s.width, s.fill_colour, static_cast<size_t>(n));
    } else {
        for (int y = y1; y <= y2; ++y) n += surface_fill_span_abs(x1, x2, y);
    }
    surface_charge(n, WORK_BAR);
}

void gfx_put_pixel(int16_t x, int16_t y, int16_t c) {
    const surface_state& s = g_surface;
    // The colour comes straight from the caller here, so it goes through surface_reduce first; the
    // line calls use the stored colour as it is.
    surface_charge(surface_plot_abs(x + s.vp_l, y + s.vp_t, surface_reduce(c)), WORK_PIXEL);
}
