#pragma once
#include <cstdint>
#include <vector>

struct menu_item {
    const char* label;        // nullptr marks the end
    int16_t x, y;             // set by the layout each time it draws
    int16_t right, bottom;    // the box's far corner as drawn, for a click on it
    int key;                  // what a click on it gives: the activity's key, or Esc
    const char* ages;         // the activity's age group, or nullptr
    const char* const* note;  // its two lines of note, or nullptr
};

// One entry for each activity of the table (activity_table.h), then Esc, then
// the end marker.
extern std::vector<menu_item> menu_items;
// The entries before the end marker; the last is Esc.
int menu_item_count();

void draw_menu_screen();
void draw_menu_ega();
void draw_menu_cga();
void draw_menu_hercules();
void highlight_menu_item();

// The entry whose box, as the layout on screen drew it, holds the point; the
// one drawn last where boxes overlap. -1 for none, or when no layout is drawn.
int menu_entry_at(int x, int y);
// The menu's next key as key_wait gives it; a click on an entry's box gives
// that entry's key (its activity's, or Esc), and a click elsewhere nothing. The
// pointer shows only once the mouse moves, and hides at the next key.
int read_menu_key();
