// The black-and-white menu of the 640 x 200 screens: small overlapping entries
// and one publisher panel.
#include "language/language.h"
#include "platform/surface/gfx.h"
#include "spine/menu.h"
#include "spine/menu_layout.h"

namespace {

// With ten entries the span gives a step of 14 rows, from 35 down to 161, which leaves the prompt
// clear at 184 on a 200-line screen.
constexpr menu_layout cga_layout = {
    .background = 10,
    .screen_fill = 0,
    .viewport_right = -1,
    .rule_colour = 15,
    .rule_top = 20,
    .bevel_margin = 3,
    .title_colour = 15,
    .title_y = 10,
    .prompt_offset = 15,
    .entry_size = 1,
    .entry_x = 20,
    .entry_y0 = 35,
    .entry_span = 9 * 14,
    .box_fill = 0,
    .label_colour = 15,
};

// One row for each line of the panel; the wider step from 70 to 85 parts the lines into two groups
// of three.
constexpr int16_t about_y[6] = {50, 60, 70, 85, 95, 105};

}  // namespace

void draw_menu_cga() {
    const menu_layout& l = cga_layout;
    draw_menu_frame(l);
    gfx_text_xy(40, 25, tr(menu_heading));
    draw_menu_prompt(l);
    draw_menu_entries(l);
    draw_menu_panel({-210, 40, -20, 120, -20, 0, 15, -200, about_y, about_panel_lines, 6});
}
