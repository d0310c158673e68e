// The screen kept up to date a changed rectangle at a time must always hold
// what drawing the whole picture afresh gives, and draw no more than changed.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/surface/picture_presenter.h"

namespace {

constexpr int screen_w = 1000, screen_h = 700;
constexpr uint32_t black = 0xFF000000u;

uint32_t opaque(uint32_t rgb, const void*) { return 0xFF000000u | rgb; }

struct picture {
    std::vector<uint8_t> px = std::vector<uint8_t>(640 * 350);
    uint32_t palette[256] = {};
    surface_view view() const {
        surface_view v{px.data(), 640, 350, {}};
        std::memcpy(v.palette, palette, sizeof palette);
        return v;
    }
};

// The whole screen drawn from nothing: bars, then the picture scaled.
std::vector<uint32_t> afresh(const picture& p, int w = screen_w, int h = screen_h) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * h, black);
    picture_scaler s;
    s.configure(640, 350, letterbox_4_3(w, h));
    uint32_t mapped[256];
    for (int i = 0; i < 256; ++i) mapped[i] = opaque(p.palette[i], nullptr);
    s.draw(p.px.data(), 640, mapped, {0, 0, 640, 350}, out.data(), w);
    return out;
}

long area(const std::vector<pixel_rect>& rects) {
    long a = 0;
    for (const pixel_rect& r : rects) a += static_cast<long>(r.w) * r.h;
    return a;
}

TEST(PicturePresenter, KeepsTheScreenAsADrawingAfreshWouldWhileDrawingOnlyWhatChanged) {
    std::mt19937 rng(7);
    picture p;
    for (auto& v : p.px) v = static_cast<uint8_t>(rng() % 16);
    for (int i = 0; i < 16; ++i) p.palette[i] = rng() & 0xFFFFFF;
    std::vector<uint32_t> screen(static_cast<size_t>(screen_w) * screen_h, 0x12345678u);
    picture_presenter presenter;

    ASSERT_TRUE(presenter.prepare(p.view(), screen_w, screen_h, opaque, nullptr));
    EXPECT_EQ(area(presenter.draw(screen.data(), screen_w, black)), long{screen_w} * screen_h);
    EXPECT_EQ(screen, afresh(p));

    EXPECT_FALSE(presenter.prepare(p.view(), screen_w, screen_h, opaque, nullptr)) << "nothing changed";

    // A few scattered pixels: small rectangles, and the same screen as afresh.
    for (int i = 0; i < 5; ++i) p.px[rng() % p.px.size()] ^= 1;
    ASSERT_TRUE(presenter.prepare(p.view(), screen_w, screen_h, opaque, nullptr));
    EXPECT_LT(area(presenter.draw(screen.data(), screen_w, black)), long{screen_w} * screen_h / 20);
    EXPECT_EQ(screen, afresh(p));

    // A new colour: everything again.
    p.palette[3] ^= 0x808080;
    ASSERT_TRUE(presenter.prepare(p.view(), screen_w, screen_h, opaque, nullptr));
    presenter.draw(screen.data(), screen_w, black);
    EXPECT_EQ(screen, afresh(p));

    // Graphics closed: the screen goes black.
    ASSERT_TRUE(presenter.prepare(surface_view{nullptr, 0, 0, {}}, screen_w, screen_h, opaque, nullptr));
    presenter.draw(screen.data(), screen_w, black);
    EXPECT_EQ(screen, std::vector<uint32_t>(screen.size(), black));
}

// A column of stray colours was seen at the picture's right edge of one
// screen, at 1366 x 768 and 1280 x 1024: changes along the edges, drawn a
// rectangle at a time, must leave no column or row of the screen behind.
TEST(PicturePresenter, ChangesAtThePicturesEdgesLeaveNothingBehindAtAnyScreenSize) {
    struct size {
        int w, h;
    };
    for (const size& sz :
         {size{1366, 768}, size{1280, 1024}, size{1024, 768}, size{1920, 1080}, size{800, 600}, size{1170, 2532}}) {
        SCOPED_TRACE(std::to_string(sz.w) + "x" + std::to_string(sz.h));
        std::mt19937 rng(11);
        picture p;
        for (int i = 0; i < 16; ++i) p.palette[i] = rng() & 0xFFFFFF;
        std::vector<uint32_t> screen(static_cast<size_t>(sz.w) * sz.h, 0x12345678u);
        picture_presenter presenter;
        ASSERT_TRUE(presenter.prepare(p.view(), sz.w, sz.h, opaque, nullptr));
        presenter.draw(screen.data(), sz.w, black);
        for (int round = 0; round < 6; ++round) {
            // The last and first columns and rows, in runs of a few pixels,
            // and a rectangle anywhere.
            const int run = 1 + static_cast<int>(rng() % 40), at = static_cast<int>(rng() % 300);
            const uint8_t colour = static_cast<uint8_t>(1 + rng() % 15);
            for (int y = at; y < at + run; ++y) {
                p.px[static_cast<size_t>(y) * 640 + 639] = colour;
                p.px[static_cast<size_t>(y) * 640 + (round % 2 ? 638 : 0)] = colour;
            }
            for (int x = at; x < at + run; ++x) p.px[static_cast<size_t>(round % 2 ? 349 : 0) * 640 + x] = colour;
            const int rx = static_cast<int>(rng() % 600), ry = static_cast<int>(rng() % 320);
            for (int y = ry; y < ry + 30; ++y)
                for (int x = rx; x < rx + 40; ++x) p.px[static_cast<size_t>(y) * 640 + x] = colour;
            ASSERT_TRUE(presenter.prepare(p.view(), sz.w, sz.h, opaque, nullptr));
            presenter.draw(screen.data(), sz.w, black);
            const std::vector<uint32_t> want = afresh(p, sz.w, sz.h);
            int stray = 0, first_x = -1;
            for (size_t i = 0; i < want.size(); ++i)
                if (screen[i] != want[i]) {
                    if (first_x < 0) first_x = static_cast<int>(i % static_cast<size_t>(sz.w));
                    ++stray;
                }
            EXPECT_EQ(stray, 0) << "round " << round << ", first at column " << first_x;
        }
    }
}

TEST(PicturePresenter, AScreenThatLostItsPixelsIsDrawnWhole) {
    picture p;
    p.palette[0] = 0x0000AA;
    std::vector<uint32_t> screen(static_cast<size_t>(screen_w) * screen_h, 0);
    picture_presenter presenter;
    ASSERT_TRUE(presenter.prepare(p.view(), screen_w, screen_h, opaque, nullptr));
    presenter.draw(screen.data(), screen_w, black);
    std::fill(screen.begin(), screen.end(), 0u);  // an expose, a new surface
    presenter.forget_screen();
    ASSERT_TRUE(presenter.prepare(p.view(), screen_w, screen_h, opaque, nullptr));
    presenter.draw(screen.data(), screen_w, black);
    EXPECT_EQ(screen, afresh(p));
}

}  // namespace

// A screen with no pixels (a window shrunk to nothing in one direction) gets
// nothing drawn into it, not one pixel beyond its end.
TEST(PicturePresenter, AScreenWithoutPixelsIsLeftAlone) {
    picture p;
    std::fill(p.px.begin(), p.px.end(), 3);
    p.palette[3] = 0xFFFFFF;
    for (const auto& [w, h] : {std::pair{0, 700}, std::pair{1000, 0}, std::pair{0, 0}}) {
        std::vector<uint32_t> beyond(64, 0x12345678u);  // where the screen's last row would end
        picture_presenter presenter;
        presenter.prepare(p.view(), w, h, opaque, nullptr);
        presenter.draw(beyond.data(), w, black);
        EXPECT_EQ(beyond, std::vector<uint32_t>(64, 0x12345678u)) << w << " x " << h;
    }
}
