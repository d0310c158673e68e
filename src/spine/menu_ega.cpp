// The colour menu of the sixteen-colour screens: grey, with red labels, an age
// column, and two publisher panels.
#include "platform/surface/gfx.h"
#include "spine/menu.h"
#include "spine/menu_layout.h"
#include "screen/program_state.h"

namespace {

constexpr menu_layout ega_layout = {
    .background = 0, .screen_fill = 7, .viewport_right = 0,
    .rule_colour = 0, .rule_top = 25, .bevel_margin = 5,
    .title_colour = 1, .title_y = 12, .prompt_offset = 18,
    .entry_size = 2, .entry_x = 21, .entry_y0 = 48, .entry_step = 28,
    .box_fill = 7, .label_colour = 4,
};

// Who each of the first eight activities is for, written into the labels' spare room.
constexpr const char* age_groups[8] = {"1-4", "ALL", "2-5", "3-6", "3-6", "4-7", "4-7", "ALL"};

constexpr int16_t about_y[6] = {50, 60, 75, 85, 95, 105};
constexpr int16_t note_y[8] = {247, 257, 267, 277, 287, 297, 307, 317};

}  // namespace

void draw_menu_ega() {
    const menu_layout& l = ega_layout;
    draw_menu_frame(l);

    gfx_set_text_style(1, 0, 1);
    gfx_text_xy(40, 27, "M A I N   M E N U     ");
    gfx_set_text_style(0, 0, 1);
    gfx_text_xy(270, 35, "             AGE");
    draw_menu_prompt(l);

    draw_menu_entries(l);

    gfx_set_color(4);
    gfx_set_text_style(0, 0, 1);
    for (int k = 0; k < 8; ++k) gfx_text_xy(375, int16_t(58 + 28 * k), age_groups[k]);
    gfx_text_xy(270, 81, "CHILD'S");
    gfx_text_xy(270, 91, " VOICE");

    draw_menu_panel({-210, 40, -20, 120, -20, 0, 10, -200, about_y, about_panel_lines, 6});
    draw_menu_panel({-210, 235, -20, 335, -23, 1, 14, -205, note_y, adult_note_lines, 8});
}
