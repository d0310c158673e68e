// Ellipses and circles. The outline is traced once in one quadrant and
// mirrored, so every ellipse is symmetric about both of its axes.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/surface/surface_state.h"

namespace {

// For each row dy of the upper right quadrant (0 = the centre row), the
// outline covers |x| from inner[dy] to outer[dy]; the fill lies inside inner.
struct quadrant_rows {
    std::vector<int> inner, outer;
};

const quadrant_rows& trace_quadrant(int rx, int ry) {
    static quadrant_rows rows;
    rows.inner.assign(static_cast<size_t>(ry) + 1, rx + 1);
    rows.outer.assign(static_cast<size_t>(ry) + 1, -1);
    auto mark = [](int x, int y) {
        rows.inner[y] = std::min(rows.inner[y], x);
        rows.outer[y] = std::max(rows.outer[y], x);
    };
    const int64_t a2 = int64_t{rx} * rx, b2 = int64_t{ry} * ry;
    const int64_t two_a2 = 2 * a2, two_b2 = 2 * b2;

    // The steep part, from the end of the horizontal axis upwards.
    int64_t x = rx, y = 0;
    int64_t x_change = b2 * (1 - 2 * int64_t{rx}), y_change = a2, error = 0;
    int64_t stop_x = two_b2 * rx, stop_y = 0;
    while (stop_x >= stop_y) {
        mark(static_cast<int>(x), static_cast<int>(y));
        ++y;
        stop_y += two_a2;
        error += y_change;
        y_change += two_a2;
        if (2 * error + x_change > 0) {
            --x;
            stop_x -= two_b2;
            error += x_change;
            x_change += two_b2;
        }
    }
    // The flat part, from the top of the vertical axis sideways.
    x = 0;
    y = ry;
    x_change = b2;
    y_change = a2 * (1 - 2 * int64_t{ry});
    error = 0;
    stop_x = 0;
    stop_y = two_a2 * ry;
    while (stop_x <= stop_y) {
        mark(static_cast<int>(x), static_cast<int>(y));
        ++x;
        stop_x += two_b2;
        error += x_change;
        x_change += two_b2;
        if (2 * error + y_change > 0) {
            --y;
            stop_y -= two_a2;
            error += y_change;
            y_change += two_a2;
        }
    }
    // The two parts meet without gaps; any row left unmarked continues its neighbour.
    for (int r = ry; r >= 0; --r)
        if (rows.outer[r] < 0) {
            int o = r < ry ? rows.outer[r + 1] : 0;
            rows.inner[r] = rows.outer[r] = o;
        }
    return rows;
}

// Draws the ellipse around absolute (cx, cy): outline in colour, inside by the
// fill settings when filled. Returns pixels written.
int ellipse_abs(int cx, int cy, int rx, int ry, bool filled, uint8_t colour) {
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) return surface_line_abs(cx - rx, cy - ry, cx + rx, cy + ry, colour);
    const clip_rect& k = g_surface.clip;
    if (cx + rx < k.l || cx - rx > k.r || cy + ry < k.t || cy - ry > k.b) return 0;
    const quadrant_rows& q = trace_quadrant(rx, ry);
    int n = 0;
    for (int dy = -ry; dy <= ry; ++dy) {
        int y = cy + dy;
        if (y < k.t || y > k.b) continue;
        int r = std::abs(dy);
        int in = q.inner[r], out = q.outer[r];
        if (in == 0) {
            n += surface_hspan_abs(cx - out, cx + out, y, colour);
            continue;
        }
        n += surface_hspan_abs(cx - out, cx - in, y, colour);
        n += surface_hspan_abs(cx + in, cx + out, y, colour);
        if (filled) n += surface_fill_span_abs(cx - in + 1, cx + in - 1, y);
    }
    return n;
}

}  // namespace

void gfx_fill_ellipse(int16_t x, int16_t y, int16_t rx, int16_t ry) {
    const surface_state& s = g_surface;
    surface_charge(ellipse_abs(x + s.vp_l, y + s.vp_t, rx, ry, true, s.colour), WORK_ELLIPSE);
}

void gfx_circle(int16_t x, int16_t y, int16_t r) {
    const surface_state& s = g_surface;
    if (!s.open) return;
    // The picture is shown at 4:3, so the vertical radius is scaled by the
    // pixel shape of the mode to keep circles round on screen.
    int64_t ry = (8 * int64_t{std::abs(r)} * s.height + 3 * s.width) / (6 * int64_t{s.width});
    surface_charge(ellipse_abs(x + s.vp_l, y + s.vp_t, r, static_cast<int>(ry), false, s.colour), WORK_ELLIPSE);
}
