// The colour menu of the sixteen-colour screens: grey, with red labels, an age
// column, and two publisher panels.
#include "language/language.h"
#include "platform/surface/gfx.h"
#include "spine/menu.h"
#include "spine/menu_layout.h"
#include "state/program_state.h"

namespace {

constexpr menu_layout ega_layout = {
    .background = 0,
    .screen_fill = 7,
    .viewport_right = 0,
    .rule_colour = 0,
    .rule_top = 25,
    .bevel_margin = 5,
    .title_colour = 1,
    .title_y = 12,
    .prompt_offset = 18,
    .entry_size = 2,
    .entry_x = 21,
    .entry_y0 = 48,
    .entry_span = 9 * 28,
    .box_fill = 7,
    .label_colour = 4,
};

constexpr int16_t about_y[6] = {50, 60, 75, 85, 95, 105};
constexpr int16_t note_y[8] = {247, 257, 267, 277, 287, 297, 307, 317};

}  // namespace

void draw_menu_ega() {
    const menu_layout& l = ega_layout;
    draw_menu_frame(l);

    gfx_set_text_style(1, 0, 1);
    gfx_text_xy(40, 27, tr("M A I N   M E N U     "));
    gfx_set_text_style(0, 0, 1);
    gfx_text_xy(270, 35, tr("             AGE"));
    draw_menu_prompt(l);

    draw_menu_entries(l);

    // Who each activity is for, and its note, written into its label's spare room.
    gfx_set_color(4);
    gfx_set_text_style(0, 0, 1);
    for (int i = 0; menu_items[i].label; ++i)
        if (menu_items[i].ages) gfx_text_xy(375, int16_t(menu_items[i].y + 10), tr(menu_items[i].ages));
    for (int i = 0; menu_items[i].label; ++i) {
        if (!menu_items[i].note) continue;
        gfx_text_xy(270, int16_t(menu_items[i].y + 5), tr(menu_items[i].note[0]));
        gfx_text_xy(270, int16_t(menu_items[i].y + 15), tr(menu_items[i].note[1]));
    }

    draw_menu_panel({-210, 40, -20, 120, -20, 0, 10, -200, about_y, about_panel_lines, 6});
    draw_menu_panel({-210, 235, -20, 335, -23, 1, 14, -205, note_y, adult_note_lines, 8});
}
