// The monochrome menu of the 350-line screens (Hercules' 720 x 348, EGA's
// monochrome 640 x 350): the entries on the left, three publisher panels down
// the right.
#include "language/language.h"
#include "platform/surface/gfx.h"
#include "spine/menu.h"
#include "spine/menu_layout.h"

namespace {

// Ten entries stand 28 rows apart, from 48 to 300. The prompt then falls at 327 on a 348-line
// screen and 329 on a 350-line one.
constexpr menu_layout hercules_layout = {
    .background = 0,
    .screen_fill = 0,
    .viewport_right = -1,
    .rule_colour = 15,
    .rule_top = 25,
    .bevel_margin = 5,
    .title_colour = 15,
    .title_y = 12,
    .prompt_offset = 20,
    .entry_size = 1,
    .entry_x = 26,
    .entry_y0 = 48,
    .entry_span = 9 * 28,
    .box_fill = 0,
    .label_colour = 15,
};

constexpr int16_t about_y[6] = {50, 60, 70, 85, 95, 105};
constexpr int16_t note_y[8] = {140, 150, 160, 170, 180, 190, 200, 210};
// Each of these tables needs as many rows as the line count passed with it below, here 8.
constexpr int16_t package_y[8] = {245, 255, 270, 280, 290, 300, 310, 320};

}  // namespace

// The panels take rows 40-120, 130-225 and 235-335, ten rows apart; a change to one must keep
// clear of its neighbours and of the frame's bevel, 5 rows in from the bottom.
void draw_menu_hercules() {
    const menu_layout& l = hercules_layout;
    draw_menu_frame(l);
    gfx_text_xy(40, 35, tr(menu_heading));
    draw_menu_prompt(l);
    draw_menu_entries(l);
    draw_menu_panel({-210, 40, -20, 120, -20, 0, 15, -200, about_y, about_panel_lines, 6});
    draw_menu_panel({-210, 130, -20, 225, -20, 0, 15, -205, note_y, adult_note_lines, 8});
    draw_menu_panel({-210, 235, -20, 335, -20, 0, 15, -205, package_y, package_panel_lines, 8});
}
