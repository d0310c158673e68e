// The menu entries, the choice of layout, and the steps every layout shares.
#include "spine/menu.h"
#include "language/language.h"

#include <cstdio>
#include <string>

#include "platform/input/keys.h"
#include "platform/run/options.h"
#include "platform/surface/font_text.h"
#include "platform/surface/gfx.h"
#include "screen/draw_helpers.h"
#include "spine/activity_table.h"
#include "spine/menu_layout.h"
#include "state/program_state.h"

// Rewritten by entries_for with the key of the row that runs adult_control; a table without such a
// row leaves the earlier text standing.
char adult_menu_line[64] = "MENU 9: P SETS A HOME";

namespace {

constexpr const char* esc_entry = N_(" Esc - EXIT to DOS      ");
constexpr size_t entry_width = 24;  // every box as wide as the others

std::span<const activity> table = program_activities;
// Owns the characters the labels in menu_items point to, so the two must be refilled together.
std::vector<std::string> entry_texts;

// Builds every text before taking a c_str(), because growing entry_texts can move its strings.
// Width is counted in glyphs, not bytes: " 1 - KEYBOARD BANGER" is 20 wide and gets 4 spaces,
// while a text over 24 is left as it is and makes a wider box.
std::vector<menu_item> entries_for(std::span<const activity> rows) {
    entry_texts.clear();
    for (const activity& a : rows) {
        std::string text = std::string(" ") + a.key + " - " + tr(a.label);
        const size_t width = font_glyph_count(text.c_str());
        if (width < entry_width) text.append(entry_width - width, ' ');
        entry_texts.push_back(std::move(text));
        if (a.run == adult_control)
            std::snprintf(adult_menu_line, sizeof adult_menu_line, tr("MENU %c: P SETS A HOME"), a.key);
    }
    std::vector<menu_item> items;
    for (size_t i = 0; i < rows.size(); ++i)
        items.push_back(
            {entry_texts[i].c_str(), 0, 0, 0, 0, rows[i].key, rows[i].ages, rows[i].note[0] ? rows[i].note : nullptr});
    items.push_back({tr(esc_entry), 0, 0, 0, 0, keys::esc, nullptr, nullptr});
    items.push_back({nullptr, 0, 0, 0, 0, 0, nullptr, nullptr});
    return items;
}

}  // namespace

// Must stay below entry_texts, which entries_for fills: the variables of one file are initialised
// from top to bottom.
std::vector<menu_item> menu_items = entries_for(program_activities);

// The range comes from the first and last rows, "1-9" for program_activities, so it reads true
// only for a table in key order without gaps.
std::string menu_prompt() {
    std::string keys_text = "?";
    if (!table.empty()) keys_text = std::string(1, table.front().key) + "-" + table.back().key;
    char prompt[128];
    std::snprintf(prompt, sizeof prompt, tr("PLEASE ENTER A MENU NUMBER (%s) ?"), keys_text.c_str());
    return prompt;
}

int menu_item_count() { return static_cast<int>(menu_items.size()) - 1; }

// Clearing the old texts ends the life of the old labels, so no menu_item may be kept across this
// call.
void set_menu_activities(std::span<const activity> rows) {
    table = rows;
    menu_items = entries_for(rows);
    name_readme_place(installed_readme_dir());
}

// The first row wins if two share a key. The Esc entry has no row in the table.
const activity* activity_for_key(char key) {
    for (const activity& a : table)
        if (a.key == key) return &a;
    return nullptr;
}

void draw_menu_screen() {
    // The entries are made in the language in use: again after it changed.
    static int entries_language = language_changes();
    if (entries_language != language_changes()) {
        entries_language = language_changes();
        menu_items = entries_for(table);
    }
    // The order matters: the monochrome EGA has to be caught before the plain mode test, which
    // would give it the colour menu. An EGA64 in mode 1 fails the first two tests and gets the
    // colour menu.
    const int16_t driver = state.graph_driver, mode = state.graph_mode;
    if (driver == GFX_CGA || (driver == GFX_EGA64 && mode == 0))
        draw_menu_cga();
    else if (driver == GFX_HERC || (driver == GFX_EGAMONO && mode != 0))  // grey on grey would be white on white
        draw_menu_hercules();
    else if (mode != 0)
        draw_menu_ega();
    // Any other adapter in mode 0 has no layout: the keys still work.
}

// Leaves the title's colour and size 1 text set, and the CGA and Hercules menus write their
// heading with them straight afterwards.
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

    draw_bevel(l.bevel_margin, l.bevel_margin, int16_t(max_x - l.bevel_margin), int16_t(max_y - l.bevel_margin), 8, 15);

    gfx_set_color(l.title_colour);
    gfx_text_xy(int16_t((max_x - gfx_text_width(menu_title)) / 2), l.title_y, menu_title);
}

void draw_menu_prompt(const menu_layout& l) {
    gfx_set_color(l.title_colour);
    gfx_set_text_style(0, 0, 1);
    gfx_text_xy(40, int16_t(state.max_y - l.prompt_offset), menu_prompt().c_str());
}

// Also records each box's corners for clicks, measured while the entry size is still set, as the
// box depends on it.
void draw_menu_entries(const menu_layout& l) {
    gfx_set_text_style(0, 0, l.entry_size);
    // However many entries there are, they share the room the layout gives them.
    const int gaps = menu_item_count() > 1 ? menu_item_count() - 1 : 1;
    for (int i = 0; menu_items[i].label; ++i) {
        menu_item& item = menu_items[i];
        item.x = l.entry_x;
        // Multiplying before dividing keeps rounding from adding up: a span of 252 over 8 gaps
        // puts the entries at 0, 31, 63 and so on to exactly 252, where a rounded step of 31 would
        // end at 248.
        item.y = int16_t(l.entry_y0 + i * l.entry_span / gaps);
        draw_label_box(item.x, item.y, item.label, l.box_fill, l.label_colour, 8, 15);
        label_box_corner(item.x, item.y, item.label, &item.right, &item.bottom);
    }
    gfx_set_text_style(0, 0, 1);
}

// Across, positions count from the right edge, so -210 is 429 when max_x is 639; down, they are
// plain screen rows. The bevel follows the fill so that its edges stay visible. Both p.line_y and
// p.lines must hold line_count entries.
void draw_menu_panel(const menu_panel& p) {
    const int16_t max_x = state.max_x;
    gfx_set_fill(1, p.fill);
    gfx_bar(int16_t(max_x + p.left), p.top, int16_t(max_x + p.fill_right), p.bottom);
    draw_bevel(int16_t(max_x + p.left), p.top, int16_t(max_x + p.right), p.bottom, 15, 8);
    gfx_set_color(p.text_colour);
    gfx_set_text_style(0, 0, 1);
    for (int i = 0; i < p.line_count; ++i) gfx_text_xy(int16_t(max_x + p.text_x), p.line_y[i], tr(p.lines[i]));
}
