// Placeholder bodies until the surface lands; replaced file by file.
#include "platform/gfx.h"
#include "platform/surface.h"
#include "platform/png_writer.h"
// Zero counts as success here, since only a negative answer means failure.
int16_t gfx_register_builtins() { return 0; }
void gfx_detect(int16_t* d, int16_t* m) { *d = GFX_VGA; *m = 2; }
// Answers 0, the status for an open surface, so callers carry on as if they could draw, while the
// drawing calls below do nothing.
int16_t gfx_open(int16_t, int16_t, const char*) { return 0; }
const char* gfx_error_text(int16_t) { return ""; }
void gfx_close() {}
// These are the largest coordinates, not sizes: 639 and 349 describe a picture of 640 x 350.
int16_t gfx_max_x() { return 639; }
int16_t gfx_max_y() { return 349; }
void gfx_set_viewport(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void gfx_clear_viewport() {}
void gfx_set_background(int16_t) {}
void gfx_set_color(int16_t) {}
void gfx_set_fill(int16_t, int16_t) {}
void gfx_bar(int16_t, int16_t, int16_t, int16_t) {}
void gfx_rectangle(int16_t, int16_t, int16_t, int16_t) {}
void gfx_line(int16_t, int16_t, int16_t, int16_t) {}
void gfx_move_to(int16_t, int16_t) {}
void gfx_line_to(int16_t, int16_t) {}
void gfx_fill_ellipse(int16_t, int16_t, int16_t, int16_t) {}
void gfx_circle(int16_t, int16_t, int16_t) {}
void gfx_put_pixel(int16_t, int16_t, int16_t) {}
void gfx_set_text_style(int16_t, int16_t, int16_t) {}
void gfx_set_text_justify(int16_t, int16_t) {}
// Value-initialises the whole struct, so a caller that saves and later restores the settings never
// reads uninitialised fields.
void gfx_get_text_settings(text_settings* o) { *o = {}; }
void gfx_text_xy(int16_t, int16_t, const char*) {}
int16_t gfx_text_width(const char*) { return 0; }
int16_t gfx_text_height(const char*) { return 8; }
// Four bytes is the header alone, with no room for pixels; that is enough because the
// gfx_get_image below stores nothing.
uint16_t gfx_image_size(int16_t, int16_t, int16_t, int16_t) { return 4; }
void gfx_get_image(int16_t, int16_t, int16_t, int16_t, void*) {}
void gfx_put_image(int16_t, int16_t, const void*, int16_t) {}
surface_view surface_current() { return {}; }
void surface_set_adapter(int16_t, int16_t) {}
void surface_set_monitor(int) {}
void surface_set_work_hook(surface_work_hook) {}
void surface_console_glyph(int, int, unsigned char, int) {}
// Since -1 lies outside the range of a byte-sized pixel, it can't be mistaken for a colour.
int surface_pixel(int, int) { return -1; }
bool write_png(const char*, const surface_view&) { return false; }
