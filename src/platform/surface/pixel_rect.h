// A rectangle of pixels: left, top, width, height. Empty when w or h <= 0.
#pragma once
#include <algorithm>

struct pixel_rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }   // one past the last column
    int bottom() const { return y + h; }  // one past the last row
    bool operator==(const pixel_rect&) const = default;
};

inline pixel_rect rect_intersection(const pixel_rect& a, const pixel_rect& b) {
    int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    int r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    if (r <= l || btm <= t) return {};
    return {l, t, r - l, btm - t};
}

// The smallest rectangle holding both; an empty one adds nothing.
inline pixel_rect rect_union(const pixel_rect& a, const pixel_rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    return {l, t, std::max(a.right(), b.right()) - l, std::max(a.bottom(), b.bottom()) - t};
}
