/*
 * Draws the whole line first, then overprints the key, so key_offset, in pixels, must land on that
 * letter in words.
 */
#include "settings/key_line.h"

#include "platform/surface/gfx.h"

void draw_key_line(int16_t x, int16_t y, const char* words, int16_t key_offset, const char* key, const char* now) {
    gfx_set_color(15);
    gfx_text_xy(x, y, words);
    gfx_set_color(11);
    gfx_text_xy(static_cast<int16_t>(x + key_offset), y, key);
    gfx_set_color(10);
    gfx_text_xy(static_cast<int16_t>(x + gfx_text_width(words)), y, now);
}
