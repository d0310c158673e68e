// What the backends, the console and the tests see of the surface beyond the
// gfx_ operations: the framebuffer itself, the colours it shows, the adapter
// setting, and the hook through which drawing work reaches the clock.
#pragma once
#include <cstdint>

struct surface_view {
    const uint8_t* pixels;  // one byte a pixel, row after row, colour indices
    int width, height;      // 0 x 0 while graphics is closed
    uint32_t palette[256];  // 0xRRGGBB for every byte value, background and mode applied
};

surface_view surface_current();

// Which adapter gfx_detect reports; mode -1 means "its highest mode".
// GFX_NONE_ADAPTER makes gfx_detect report no adapter, so gfx_open fails.
constexpr int16_t GFX_NONE_ADAPTER = -2;
void surface_set_adapter(int16_t driver, int16_t mode);

// Phosphor of the monochrome screens: 0 white, 1 amber, 2 green.
void surface_set_monitor(int monitor);

// Called after every drawing operation with the kind of drawing it was and
// the pixels it touched, so the clock can charge its cost (a period adapter
// drew some kinds far faster than others: a fill wrote eight pixels a byte).
// Null by default (tests draw at full speed). Returns the hook it replaces.
enum surface_work_kind : int {
    WORK_LINE,
    WORK_RECTANGLE,
    WORK_BAR,
    WORK_CLEAR,
    WORK_ELLIPSE,
    WORK_TEXT,
    WORK_PIXEL,
    WORK_IMAGE,
    WORK_KINDS
};
using surface_work_kind_hook = void (*)(int kind, int pixels);
surface_work_kind_hook surface_set_work_kind_hook(surface_work_kind_hook hook);

// An 8 x 8 glyph at absolute pixel (x, y), ignoring the viewport: the console's
// text over the picture. Cell background in colour 0.
void surface_console_glyph(int x, int y, unsigned char ch, int colour);
