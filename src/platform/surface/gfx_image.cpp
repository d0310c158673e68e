// Saving a screen rectangle and putting it back.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/surface/surface_state.h"

namespace {

// The buffer: width and height as two little-endian 16-bit words, then the
// pixels row after row.
constexpr size_t header_bytes = 4;
constexpr size_t max_image_bytes = 0xFFFE;  // the size must fit the 16-bit answer

size_t image_bytes(long w, long h) { return header_bytes + static_cast<size_t>(w) * static_cast<size_t>(h); }

void put_word(uint8_t* p, unsigned v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// The shift binds tighter than the OR, so the high byte moves first: bytes 0x80, 0x02 give 0x0280,
// or 640.
unsigned get_word(const uint8_t* p) { return p[0] | unsigned{p[1]} << 8; }

}  // namespace

uint16_t gfx_image_size(int16_t l, int16_t t, int16_t r, int16_t b) {
    // Corners may come in either order and both belong to the image, hence the + 1: columns 10 to
    // 19 are 10 wide, and a 10 x 10 image takes 4 + 100 = 104 bytes.
    long w = std::abs(long{r} - l) + 1, h = std::abs(long{b} - t) + 1;
    size_t n = image_bytes(w, h);
    // Too large for a 16-bit size: 0xFFFF, and gfx_get_image stores an empty image.
    return n > max_image_bytes ? 0xFFFF : static_cast<uint16_t>(n);
}

void gfx_get_image(int16_t l, int16_t t, int16_t r, int16_t b, void* buffer) {
    const surface_state& s = g_surface;
    auto* out = static_cast<uint8_t*>(buffer);
    // The rectangle is moved by the viewport's origin but not clipped to it, so pixels outside the
    // viewport are saved as well.
    int x1 = std::min(l, r) + s.vp_l, y1 = std::min(t, b) + s.vp_t;
    int w = std::abs(r - l) + 1, h = std::abs(b - t) + 1;
    // Uses the same limit as gfx_image_size. Even the empty image needs a buffer of four bytes for
    // its two zero words.
    if (image_bytes(w, h) > max_image_bytes) {
        put_word(out, 0);
        put_word(out + 2, 0);
        return;
    }
    put_word(out, static_cast<unsigned>(w));
    put_word(out + 2, static_cast<unsigned>(h));
    uint8_t* dst = out + header_bytes;
    // Pixels off the screen still take their place in the buffer, which keeps each row w bytes
    // long, as gfx_put_image expects.
    for (int y = y1; y < y1 + h; ++y)
        for (int x = x1; x < x1 + w; ++x) {
            // Anything off the screen reads as colour 0.
            bool on = s.open && x >= 0 && y >= 0 && x < s.width && y < s.height;
            *dst++ = on ? s.fb[static_cast<size_t>(y) * s.width + x] : 0;
        }
}

void gfx_put_image(int16_t l, int16_t t, const void* buffer, int16_t op) {
    surface_state& s = g_surface;
    const auto* in = static_cast<const uint8_t*>(buffer);
    int w = static_cast<int>(get_word(in)), h = static_cast<int>(get_word(in + 2));
    const uint8_t* src = in + header_bytes;
    const clip_rect& k = s.clip;
    int x0 = l + s.vp_l, y0 = t + s.vp_t;
    // Both ends are inclusive. An empty image has its right end at x0 - 1, left of xa, so it
    // leaves through the test below.
    int xa = std::max(x0, k.l), xb = std::min(x0 + w - 1, k.r);
    int ya = std::max(y0, k.t), yb = std::min(y0 + h - 1, k.b);
    if (xa > xb || ya > yb) {
        surface_charge(0, WORK_IMAGE);
        return;
    }
    // Used by operation 4 alone: inverting sets the unused high bits too, and the mask removes
    // them. With a mask of 15, colour 5 becomes 10.
    uint8_t mask = s.two_colour ? 1 : s.colour_mask;
    for (int y = ya; y <= yb; ++y) {
        // Skips the rows and columns that were clipped away: with x0 at -3 and the clip starting
        // at 0, copying begins at the row's fourth pixel.
        const uint8_t* from = src + static_cast<size_t>(y - y0) * w + (xa - x0);
        uint8_t* to = s.fb.data() + static_cast<size_t>(y) * s.width + xa;
        int n = xb - xa + 1;
        switch (op) {
        // Exclusive or undoes itself, so putting the same image twice in the same place restores
        // what was there.
        case 1:
            for (int i = 0; i < n; ++i) to[i] ^= from[i];
            break;
        case 2:
            for (int i = 0; i < n; ++i) to[i] |= from[i];
            break;
        case 3:
            for (int i = 0; i < n; ++i) to[i] &= from[i];
            break;
        case 4:
            for (int i = 0; i < n; ++i) to[i] = static_cast<uint8_t>(~from[i] & mask);
            break;
        default: std::memcpy(to, from, static_cast<size_t>(n)); break;
        }
    }
    // Charges for the pixels left after clipping, not for the image's full size.
    surface_charge((xb - xa + 1) * (yb - ya + 1), WORK_IMAGE);
}
