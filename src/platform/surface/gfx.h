// The graphics surface: a palette-indexed framebuffer with viewports, clipping,
// lines, bars, ellipses, two fonts and image save/restore, in the style of the
// period's graphics libraries. Everything above platform/ draws through this.
#pragma once
#include <cstdint>

// Adapter codes as gfx_detect reports them and gfx_open takes them.
enum : int16_t {
    GFX_CGA = 1,
    GFX_MCGA = 2,
    GFX_EGA = 3,
    GFX_EGA64 = 4,
    GFX_EGAMONO = 5,
    GFX_HERC = 7,
    GFX_VGA = 9,
};

struct text_settings {
    int16_t font;       // 0 bitmap 8 x 8, 1 stroked
    int16_t direction;  // 0 horizontal
    int16_t size;
    int16_t horiz;  // 0 left, 1 centre, 2 right
    int16_t vert;   // 0 bottom, 1 centre, 2 top
};

int16_t gfx_register_builtins();                                   // negative = failure
void gfx_detect(int16_t* driver, int16_t* mode);                   // adapter found and its highest mode
int16_t gfx_open(int16_t driver, int16_t mode, const char* path);  // 0 = open
const char* gfx_error_text(int16_t status);
void gfx_close();
int16_t gfx_max_x();
int16_t gfx_max_y();

void gfx_set_viewport(int16_t l, int16_t t, int16_t r, int16_t b, int16_t clip);
void gfx_clear_viewport();
void gfx_set_background(int16_t c);
void gfx_set_color(int16_t c);
void gfx_set_fill(int16_t pattern, int16_t c);

void gfx_bar(int16_t l, int16_t t, int16_t r, int16_t b);
void gfx_rectangle(int16_t l, int16_t t, int16_t r, int16_t b);
void gfx_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void gfx_move_to(int16_t x, int16_t y);
void gfx_line_to(int16_t x, int16_t y);
void gfx_fill_ellipse(int16_t x, int16_t y, int16_t rx, int16_t ry);
void gfx_circle(int16_t x, int16_t y, int16_t r);
void gfx_put_pixel(int16_t x, int16_t y, int16_t c);

void gfx_set_text_style(int16_t font, int16_t direction, int16_t size);
void gfx_set_text_justify(int16_t horiz, int16_t vert);
void gfx_get_text_settings(text_settings* out);
void gfx_text_xy(int16_t x, int16_t y, const char* text);
int16_t gfx_text_width(const char* text);
int16_t gfx_text_height(const char* text);

uint16_t gfx_image_size(int16_t l, int16_t t, int16_t r, int16_t b);
void gfx_get_image(int16_t l, int16_t t, int16_t r, int16_t b, void* buffer);
void gfx_put_image(int16_t l, int16_t t, const void* buffer, int16_t op);
