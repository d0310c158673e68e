// The small drawing vocabulary the screens share: bevels, label boxes and
// formatted text at a point.
#include "screen/draw_helpers.h"

#include <cstdarg>
#include <cstdio>

#include "platform/surface/gfx.h"

namespace {

// Shade rings first, then light rings over them, so each ring's top-right
// corner ends up light; the bottom-left corner of each ring is left alone.
void draw_rings(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t shade, int16_t light, int rings) {
    gfx_set_color(shade);
    for (int i = 0; i < rings; ++i) {
        gfx_move_to(int16_t(left + i + 1), int16_t(bottom - i));
        gfx_line_to(int16_t(right - i), int16_t(bottom - i));
        gfx_line_to(int16_t(right - i), int16_t(top + i + 1));
    }
    gfx_set_color(light);
    for (int i = 0; i < rings; ++i) {
        gfx_move_to(int16_t(left + i), int16_t(bottom - i - 1));
        gfx_line_to(int16_t(left + i), int16_t(top + i));
        gfx_line_to(int16_t(right - i), int16_t(top + i));
    }
}

void boxed_label_corner(int16_t x, int16_t y, const char* label, int margin, int16_t* right, int16_t* bottom) {
    *right = int16_t(x + gfx_text_width(label) + 2 * margin + 2);
    *bottom = int16_t(y + gfx_text_height(label) + 2 * margin + 2);
}

void draw_boxed_label(int16_t x, int16_t y, const char* label, int16_t fill, int16_t text, int16_t shade, int16_t light,
                      int margin) {
    int16_t right, bottom;
    boxed_label_corner(x, y, label, margin, &right, &bottom);
    gfx_set_fill(1, fill);
    gfx_bar(x, y, right, bottom);
    draw_bevel(x, y, right, bottom, shade, light);
    gfx_set_color(text);
    gfx_text_xy(int16_t(x + margin + 2), int16_t(y + margin + 2), label);
}

}  // namespace

void draw_bevel(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t shade, int16_t light) {
    draw_rings(left, top, right, bottom, shade, light, 3);
}

void draw_bevel_wide(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t shade, int16_t light) {
    draw_rings(left, top, right, bottom, shade, light, 5);
}

void draw_label_box(int16_t x, int16_t y, const char* label, int16_t fill, int16_t text, int16_t shade, int16_t light) {
    draw_boxed_label(x, y, label, fill, text, shade, light, 4);
}

void label_box_corner(int16_t x, int16_t y, const char* label, int16_t* right, int16_t* bottom) {
    boxed_label_corner(x, y, label, 4, right, bottom);
}

void draw_label_box_large(int16_t x, int16_t y, const char* label, int16_t fill, int16_t text, int16_t shade,
                          int16_t light) {
    draw_boxed_label(x, y, label, fill, text, shade, light, 8);
}

int print_at(const int16_t& x, const int16_t& y, const char* format, ...) {
    // A result longer than the buffer is cut to fit, never written past it.
    char buffer[140];
    va_list args;
    va_start(args, format);
    int wanted = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (wanted < 0) return 0;
    gfx_text_xy(x, y, buffer);
    int max_chars = int(sizeof buffer) - 1;
    return wanted < max_chars ? wanted : max_chars;
}
