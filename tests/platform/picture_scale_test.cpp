// The fast, rectangle-at-a-time scaler against a plain one that enlarges the
// whole picture and then samples it bilinearly, pixel for pixel.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/surface/picture_scale.h"

namespace {

struct picture {
    int w, h;
    std::vector<uint8_t> px;
};

picture random_picture(int w, int h, std::mt19937& rng) {
    picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
    for (auto& v : p.px) v = static_cast<uint8_t>(rng() % 16);
    return p;
}

std::vector<uint32_t> random_palette(std::mt19937& rng) {
    std::vector<uint32_t> pal(256);
    for (auto& c : pal) c = static_cast<uint32_t>(rng());  // all four bytes, any order of channels
    return pal;
}

uint32_t mix_bytes(uint32_t a, uint32_t b, int w) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t ca = (a >> shift) & 255, cb = (b >> shift) & 255;
        out |= ((ca * static_cast<uint32_t>(256 - w) + cb * static_cast<uint32_t>(w)) >> 8) << shift;
    }
    return out;
}

// Where output pixel o samples an enlarged line of big pixels shown at dest:
// at (o + 0.5) * big / dest - 0.5, as two neighbours and the weight of the second.
void sample(int o, long long big, int dest, long long* i0, long long* i1, int* w) {
    long long n = (2LL * o + 1) * big - dest, d = 2LL * dest;
    long long fl = n >= 0 ? n / d : -((-n + d - 1) / d);
    *w = static_cast<int>((n - fl * d) * 256 / d);
    *i0 = std::clamp(fl, 0LL, big - 1);
    *i1 = std::clamp(fl + 1, 0LL, big - 1);
}

// The whole output as the two-step path makes it: nearest to a whole
// multiple, then smoothed to the place; black outside.
std::vector<uint32_t> reference(const picture& p, const std::vector<uint32_t>& pal, int out_w, int out_h,
                                const pixel_rect& place) {
    const int kx = std::max(1, place.w / p.w), ky = std::max(1, place.h / p.h);
    const int bw = kx * p.w, bh = ky * p.h;
    std::vector<uint32_t> big(static_cast<size_t>(bw) * bh);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            big[static_cast<size_t>(y) * bw + x] = pal[p.px[static_cast<size_t>(y / ky) * p.w + x / kx]];
    std::vector<uint32_t> out(static_cast<size_t>(out_w) * out_h, 0);
    for (int oy = 0; oy < place.h; ++oy) {
        long long y0, y1;
        int wy;
        sample(oy, bh, place.h, &y0, &y1, &wy);
        for (int ox = 0; ox < place.w; ++ox) {
            long long x0, x1;
            int wx;
            sample(ox, bw, place.w, &x0, &x1, &wx);
            auto at = [&](long long x, long long y) { return big[static_cast<size_t>(y * bw + x)]; };
            uint32_t top = mix_bytes(at(x0, y0), at(x1, y0), wx);
            uint32_t bottom = mix_bytes(at(x0, y1), at(x1, y1), wx);
            out[static_cast<size_t>(place.y + oy) * out_w + place.x + ox] = mix_bytes(top, bottom, wy);
        }
    }
    return out;
}

struct scale_case {
    int src_w, src_h, out_w, out_h;
};

class PictureScale : public testing::TestWithParam<scale_case> {};

// Every mode size, whole and broken scales, shrinking, odd window sizes.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureScale,
                         testing::Values(scale_case{640, 480, 1280, 960}, scale_case{640, 350, 1280, 1024},
                                         scale_case{320, 200, 1000, 700}, scale_case{640, 200, 963, 722},
                                         scale_case{720, 348, 1920, 1080}, scale_case{640, 480, 320, 240},
                                         scale_case{640, 350, 401, 333}, scale_case{7, 5, 30, 19}));

// A random picture and palette, a scaler set up for the case, and a black
// output to draw in.
struct scene {
    picture p;
    std::vector<uint32_t> pal;
    pixel_rect place;
    picture_scaler scaler;
    std::vector<uint32_t> out;
    scene(const scale_case& c, std::mt19937& rng)
        : p(random_picture(c.src_w, c.src_h, rng)),
          pal(random_palette(rng)),
          place(letterbox_4_3(c.out_w, c.out_h)),
          out(static_cast<size_t>(c.out_w) * c.out_h, 0) {
        scaler.configure(p.w, p.h, place);
    }
};

TEST_P(PictureScale, WholePictureMatchesTheTwoStepScale) {
    const scale_case c = GetParam();
    std::mt19937 rng(static_cast<unsigned>(c.src_w * 31 + c.out_w));
    scene sc(c, rng);
    picture& p = sc.p;
    const auto& pal = sc.pal;
    const pixel_rect& place = sc.place;
    const picture_scaler& s = sc.scaler;
    std::vector<uint32_t>& out = sc.out;
    pixel_rect written = s.draw(p.px.data(), p.w, pal.data(), {0, 0, p.w, p.h}, out.data(), c.out_w);
    EXPECT_EQ(written, place);
    EXPECT_EQ(out, reference(p, pal, c.out_w, c.out_h, place));
}

// Changed rectangles redrawn over the old output leave the same pixels as
// the new picture drawn whole: nothing lost at the rectangles' edges, where
// the smoothing reaches across into unchanged pixels.
TEST_P(PictureScale, RedrawnRectanglesMatchTheWholeNewPicture) {
    const scale_case c = GetParam();
    std::mt19937 rng(static_cast<unsigned>(c.src_h * 17 + c.out_h));
    scene sc(c, rng);
    picture& p = sc.p;
    const auto& pal = sc.pal;
    const pixel_rect& place = sc.place;
    const picture_scaler& s = sc.scaler;
    std::vector<uint32_t>& out = sc.out;
    s.draw(p.px.data(), p.w, pal.data(), {0, 0, p.w, p.h}, out.data(), c.out_w);
    for (int round = 0; round < 6; ++round) {
        int w = 1 + static_cast<int>(rng() % static_cast<unsigned>(std::max(1, p.w / 3)));
        int h = 1 + static_cast<int>(rng() % static_cast<unsigned>(std::max(1, p.h / 3)));
        pixel_rect r{static_cast<int>(rng() % static_cast<unsigned>(p.w - w + 1)),
                     static_cast<int>(rng() % static_cast<unsigned>(p.h - h + 1)), w, h};
        for (int y = r.y; y < r.bottom(); ++y)
            for (int x = r.x; x < r.right(); ++x)
                p.px[static_cast<size_t>(y) * p.w + x] = static_cast<uint8_t>(rng() % 16);
        pixel_rect written = s.draw(p.px.data(), p.w, pal.data(), r, out.data(), c.out_w);
        EXPECT_EQ(rect_intersection(written, place), written) << "round " << round;
        ASSERT_EQ(out, reference(p, pal, c.out_w, c.out_h, place)) << "round " << round;
    }
}

// At a whole scale each picture pixel is a sharp k x k block of its colour.
TEST(PictureScaleWhole, PixelsStaySharpSquares) {
    std::mt19937 rng(5);
    picture p = random_picture(640, 350, rng);
    auto pal = random_palette(rng);
    const pixel_rect place{10, 20, 1920, 1400};  // 3 x 4
    picture_scaler s;
    s.configure(p.w, p.h, place);
    const int out_w = 1940, out_h = 1430;
    std::vector<uint32_t> out(static_cast<size_t>(out_w) * out_h, 0);
    s.draw(p.px.data(), p.w, pal.data(), {0, 0, p.w, p.h}, out.data(), out_w);
    for (int y = 0; y < place.h; ++y)
        for (int x = 0; x < place.w; ++x)
            ASSERT_EQ(out[static_cast<size_t>(place.y + y) * out_w + place.x + x],
                      pal[p.px[static_cast<size_t>(y / 4) * p.w + x / 3]])
                << x << "," << y;
}

TEST(PictureScaleWhole, OutputOfAPixelIsItsBlockAndItsSmoothedEdge) {
    picture_scaler s;
    s.configure(640, 480, {0, 0, 1280, 960});
    EXPECT_EQ(s.output_of({10, 20, 1, 1}), (pixel_rect{20, 40, 2, 2}));
    EXPECT_EQ(s.output_of({-5, -5, 3, 3}), pixel_rect{}) << "outside the picture";
    s.configure(640, 350, {0, 32, 1280, 960});  // 2 x 2, then 700 rows smoothed to 960
    pixel_rect r = s.output_of({10, 20, 1, 1});
    EXPECT_EQ(r.x, 20);
    EXPECT_EQ(r.w, 2);
    EXPECT_GE(r.h, 3) << "the smoothing spreads a row over its neighbours";
}

TEST(Letterbox, LargestCentredFourByThree) {
    struct c {
        int w, h;
        pixel_rect want;
    };
    for (const c& t : {c{1280, 960, {0, 0, 1280, 960}}, c{1280, 1024, {0, 32, 1280, 960}},
                       c{3840, 2160, {480, 0, 2880, 2160}}, c{1, 1, {0, 0, 1, 1}}}) {
        EXPECT_EQ(letterbox_4_3(t.w, t.h), t.want) << t.w << "x" << t.h;
        // The bars and the picture tile the output exactly.
        long long area = static_cast<long long>(t.want.w) * t.want.h;
        for (const pixel_rect& bar : outside_of(t.w, t.h, t.want)) {
            EXPECT_TRUE(rect_intersection(bar, t.want).empty());
            area += static_cast<long long>(bar.w) * bar.h;
        }
        EXPECT_EQ(area, static_cast<long long>(t.w) * t.h);
    }
}

}  // namespace
