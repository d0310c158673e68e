// Placeholder bodies until the menu, helpers and exit dialog land.
#include "shell/display.h"
#include "shell/draw_helpers.h"
#include "shell/exit_dialog.h"
#include "shell/menu.h"
#include "shell/program_state.h"
#include "shell/startup.h"
// Zeroed, so every label is nullptr, the end mark: a walk over the menu stops at entry 0.
menu_item menu_items[11] = {};
void draw_menu_screen() {}
void draw_menu_ega() {}
void draw_menu_cga() {}
void draw_menu_hercules() {}
void highlight_menu_item() {}
void draw_bevel(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void draw_bevel_wide(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void draw_label_box(int16_t, int16_t, const char*, int16_t, int16_t, int16_t, int16_t) {}
void draw_label_box_large(int16_t, int16_t, const char*, int16_t, int16_t, int16_t, int16_t) {}
// Returns 0 whatever the format and its arguments, which are never read.
int print_at(const int16_t&, const int16_t&, const char*, ...) { return 0; }
void draw_activity_frame(const char*, int16_t, int16_t, int16_t, int16_t, int16_t, const char*, bool) {}
void draw_ray_backdrop(int16_t) {}
// Comes straight back to its caller, neither asking nor ending the program.
void confirm_exit() {}
