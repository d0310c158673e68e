// The menu entries, the choice of layout, and the steps every layout shares.
#include "spine/menu.h"

#include "platform/surface/gfx.h"
#include "screen/draw_helpers.h"
#include "spine/menu_layout.h"
#include "screen/program_state.h"

menu_item menu_items[11] = {
    {" 1 - KEYBOARD BANGER    ", 0, 0, 0, 0},
    {" 2 - 123 SONG           ", 0, 0, 0, 0},
    {" 3 - PHONE NUMBER       ", 0, 0, 0, 0},
    {" 4 - FIND THE NUMBER    ", 0, 0, 0, 0},
    {" 5 - EASY COUNTING      ", 0, 0, 0, 0},
    {" 6 - ADDITION GAME      ", 0, 0, 0, 0},
    {" 7 - SUBTRACT. GAME     ", 0, 0, 0, 0},
    {" 8 - EASY DRAW II       ", 0, 0, 0, 0},
    {" 9 - ADULT CONTROL      ", 0, 0, 0, 0},
    {" Esc - EXIT to DOS      ", 0, 0, 0, 0},
    {nullptr, 0, 0, 0, 0},
};

void draw_menu_screen() {
    const int16_t driver = state.graph_driver, mode = state.graph_mode;
    if (driver == GFX_CGA || (driver == GFX_EGA64 && mode == 0))
        draw_menu_cga();
    else if (driver == GFX_HERC || (driver == GFX_EGAMONO && mode != 0))   // grey on grey would be white on white
        draw_menu_hercules();
    else if (mode != 0)
        draw_menu_ega();
    // Any other adapter in mode 0 has no layout: the keys still work.
}

void draw_menu_frame(const menu_layout& l) {
    const int16_t max_x = state.max_x, max_y = state.max_y;
    gfx_set_background(l.background);
    gfx_set_fill(1, l.screen_fill);
    gfx_set_viewport(0, 0, int16_t(max_x + l.viewport_right), max_y, 1);
    gfx_set_text_justify(0, 2);
    gfx_set_text_style(0, 0, 1);

    gfx_bar(0, 0, gfx_max_x(), gfx_max_y());

    gfx_set_color(l.rule_colour);
    gfx_rectangle(5, l.rule_top, int16_t(max_x - 6), int16_t(l.rule_top + 1));

    draw_bevel(l.bevel_margin, l.bevel_margin, int16_t(max_x - l.bevel_margin), int16_t(max_y - l.bevel_margin),
               8, 15);

    gfx_set_color(l.title_colour);
    gfx_text_xy(int16_t((max_x - gfx_text_width(menu_title)) / 2), l.title_y, menu_title);
}

void draw_menu_prompt(const menu_layout& l) {
    gfx_set_color(l.title_colour);
    gfx_set_text_style(0, 0, 1);
    gfx_text_xy(40, int16_t(state.max_y - l.prompt_offset), menu_prompt);
}

void draw_menu_entries(const menu_layout& l) {
    gfx_set_text_style(0, 0, l.entry_size);
    for (int i = 0; menu_items[i].label; ++i) {
        menu_item& item = menu_items[i];
        item.x = l.entry_x;
        item.y = int16_t(l.entry_y0 + i * l.entry_step);
        draw_label_box(item.x, item.y, item.label, l.box_fill, l.label_colour, 8, 15);
        label_box_corner(item.x, item.y, item.label, &item.right, &item.bottom);
    }
    gfx_set_text_style(0, 0, 1);
}

void draw_menu_panel(const menu_panel& p) {
    const int16_t max_x = state.max_x;
    gfx_set_fill(1, p.fill);
    gfx_bar(int16_t(max_x + p.left), p.top, int16_t(max_x + p.fill_right), p.bottom);
    draw_bevel(int16_t(max_x + p.left), p.top, int16_t(max_x + p.right), p.bottom, 15, 8);
    gfx_set_color(p.text_colour);
    gfx_set_text_style(0, 0, 1);
    for (int i = 0; i < p.line_count; ++i) gfx_text_xy(int16_t(max_x + p.text_x), p.line_y[i], p.lines[i]);
}
