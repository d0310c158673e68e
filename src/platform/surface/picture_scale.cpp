#include "platform/surface/picture_scale.h"

#include <algorithm>
#include <cstring>

namespace {

// a and b mixed, b with weight w of 256, each byte on its own.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256 - w;
    const uint32_t lo = (((a & 0x00ff00ffu) * v + (b & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    const uint32_t hi = (((a >> 8) & 0x00ff00ffu) * v + ((b >> 8) & 0x00ff00ffu) * w) & 0xff00ff00u;
    return lo | hi;
}

}  // namespace

pixel_rect letterbox_4_3(int out_w, int out_h) {
    int w = out_w, h = out_w * 3 / 4;
    if (h > out_h) {
        h = out_h;
        w = out_h * 4 / 3;
    }
    return {(out_w - w) / 2, (out_h - h) / 2, std::max(w, 1), std::max(h, 1)};
}

std::vector<pixel_rect> outside_of(int out_w, int out_h, const pixel_rect& place) {
    const pixel_rect all{0, 0, out_w, out_h};
    const pixel_rect in = rect_intersection(all, place);
    if (in.empty()) return {all};
    std::vector<pixel_rect> bars = {
        {0, 0, out_w, in.y},
        {0, in.bottom(), out_w, out_h - in.bottom()},
        {0, in.y, in.x, in.h},
        {in.right(), in.y, out_w - in.right(), in.h},
    };
    bars.erase(std::remove_if(bars.begin(), bars.end(), [](const pixel_rect& r) { return r.empty(); }), bars.end());
    return bars;
}

// The picture is first enlarged k = dest / src times (at least once), pixel
// i of that from picture pixel i / k; output pixel o samples it at
// (o + 0.5) * enlarged / dest - 0.5, between two neighbours, clamped at the
// edges. In whole numbers: 8 bits of the fraction are the weight.
std::vector<picture_scaler::tap> picture_scaler::taps(int src, int dest) {
    std::vector<tap> t(static_cast<size_t>(dest));
    const int k = std::max(1, dest / src);
    const long long big = static_cast<long long>(k) * src;
    for (int o = 0; o < dest; ++o) {
        // In units of 1 / (2 dest) of an enlarged pixel.
        const long long n = (2LL * o + 1) * big - dest;
        long long i = n < 0 ? 0 : n / (2LL * dest);
        uint32_t w = n < 0 ? 0 : static_cast<uint32_t>((n % (2LL * dest)) * 256 / (2LL * dest));
        if (i >= big - 1) {
            i = big - 1;
            w = 0;
        }
        const int at = static_cast<int>(i / k);
        // Both neighbours inside one picture pixel: no mixing.
        if ((i + 1) / k == at) w = 0;
        t[static_cast<size_t>(o)] = {at, w};
    }
    return t;
}

void picture_scaler::configure(int src_w, int src_h, const pixel_rect& place) {
    src_w_ = std::max(src_w, 1);
    src_h_ = std::max(src_h, 1);
    place_ = place;
    cols_ = taps(src_w_, std::max(place.w, 1));
    rows_ = taps(src_h_, std::max(place.h, 1));
    line_a_.assign(cols_.size(), 0);
    line_b_.assign(cols_.size(), 0);
}

namespace {

// Output indices [first, last] whose taps reach picture pixels [lo, hi].
template <typename Taps>
bool reach(const Taps& t, int lo, int hi, int* first, int* last) {
    auto ends_before = [lo](const auto& tp) { return tp.at + (tp.weight ? 1 : 0) < lo; };
    auto from = std::partition_point(t.begin(), t.end(), ends_before);
    auto to = std::partition_point(from, t.end(), [hi](const auto& tp) { return tp.at <= hi; });
    if (from == to) return false;
    *first = static_cast<int>(from - t.begin());
    *last = static_cast<int>(to - t.begin()) - 1;
    return true;
}

}  // namespace

pixel_rect picture_scaler::output_of(const pixel_rect& src) const {
    const pixel_rect in = rect_intersection(src, {0, 0, src_w_, src_h_});
    if (in.empty() || cols_.empty()) return {};
    int c0, c1, r0, r1;
    if (!reach(cols_, in.x, in.right() - 1, &c0, &c1) || !reach(rows_, in.y, in.bottom() - 1, &r0, &r1)) return {};
    return {place_.x + c0, place_.y + r0, c1 - c0 + 1, r1 - r0 + 1};
}

void picture_scaler::draw_line(const uint8_t* row, const uint32_t* palette, int from, int to, uint32_t* line) const {
    for (int o = from; o < to; ++o) {
        const tap& t = cols_[static_cast<size_t>(o)];
        const uint32_t a = palette[row[t.at]];
        line[o] = t.weight ? mix(a, palette[row[t.at + 1]], t.weight) : a;
    }
}

pixel_rect picture_scaler::draw(const uint8_t* picture, int src_pitch, const uint32_t* palette, const pixel_rect& src,
                                uint32_t* out, int out_pitch) const {
    const pixel_rect r = output_of(src);
    if (r.empty()) return r;
    const int from = r.x - place_.x, to = r.right() - place_.x;
    // The two picture rows last enlarged across, kept while rows repeat.
    int row_a = -1, row_b = -1;
    uint32_t* a = line_a_.data();
    uint32_t* b = line_b_.data();
    // The line of picture row y, never overwriting the one of row keep.
    auto line_of = [&](int y, int keep) -> const uint32_t* {
        if (y == row_a) return a;
        if (y == row_b) return b;
        const uint8_t* row = picture + static_cast<size_t>(y) * static_cast<size_t>(src_pitch);
        if (row_a == keep) {
            draw_line(row, palette, from, to, b);
            row_b = y;
            return b;
        }
        draw_line(row, palette, from, to, a);
        row_a = y;
        return a;
    };
    for (int oy = r.y; oy < r.bottom(); ++oy) {
        const tap& t = rows_[static_cast<size_t>(oy - place_.y)];
        uint32_t* dest = out + static_cast<size_t>(oy) * static_cast<size_t>(out_pitch) + r.x;
        const uint32_t* top = line_of(t.at, -1);
        if (!t.weight) {
            std::memcpy(dest, top + from, static_cast<size_t>(to - from) * sizeof(uint32_t));
            continue;
        }
        const uint32_t* below = line_of(t.at + 1, t.at);
        for (int o = from; o < to; ++o) dest[o - from] = mix(top[o], below[o], t.weight);
    }
    return r;
}
