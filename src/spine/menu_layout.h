// What the three menu layouts share: the steps every layout takes, with the
// values that tell them apart, and the publisher panels beside the entries.
#pragma once
#include <cstdint>
#include <string>

#include "language/language.h"

struct menu_layout {
    int16_t background;  // gfx_set_background
    int16_t screen_fill;
    int16_t viewport_right;  // relative to max_x: 0 or -1
    int16_t rule_colour, rule_top;
    int16_t bevel_margin;
    int16_t title_colour, title_y;
    int16_t prompt_offset;  // prompt at max_y - this
    int16_t entry_size;     // text size of the entries
    int16_t entry_x, entry_y0;
    int16_t entry_span;  // from the first entry's top to the last's, shared out evenly
    int16_t box_fill, label_colour;
};

// Steps 1 to 5: background, fill, viewport, rule, bevel and title.
void draw_menu_frame(const menu_layout& layout);
// The prompt under the entries, in the title colour, font 0 size 1.
void draw_menu_prompt(const menu_layout& layout);
// The entries, each box's position stored in menu_items; ends at font 0 size 1.
void draw_menu_entries(const menu_layout& layout);

struct menu_panel {
    int16_t left, top, right, bottom;  // the bevel; relative to max_x on the x axis
    int16_t fill_right;                // the fill's right edge, relative to max_x
    int16_t fill, text_colour;
    int16_t text_x;  // relative to max_x
    const int16_t* line_y;
    const char* const* lines;
    int line_count;
};

// Solid fill, bar, sunken bevel, then the text lines in font 0 size 1.
void draw_menu_panel(const menu_panel& panel);

// The panels' text, shared by the layouts that hold the same thing.
extern const char* const about_panel_lines[6];
// Names the folder the README was installed in on the about panel; an empty
// one, or one too long for its two lines, leaves the source tree's words.
void name_readme_place(const std::string& dir);
extern const char* const adult_note_lines[8];
extern const char* const package_panel_lines[8];
// The line of adult_note_lines that names the grown-ups' activity by its key.
extern char adult_menu_line[64];

inline constexpr const char* menu_title = "VOXAMELO for NUMBERS          VERSION 1.5     ";
inline constexpr const char* menu_heading = N_("M A I N   M E N U            AGE GROUP");
// "PLEASE ENTER A MENU NUMBER (1-9) ?", from the first activity's key to the last's.
std::string menu_prompt();
