#pragma once
#include <cstdint>

struct menu_item {
    const char* label;        // nullptr marks the end
    int16_t x, y;             // set by the layout each time it draws
    int16_t right, bottom;    // the box's far corner as drawn, for a click on it
};

extern menu_item menu_items[11];

void draw_menu_screen();
void draw_menu_ega();
void draw_menu_cga();
void draw_menu_hercules();
void highlight_menu_item();

// The entry whose box, as the layout on screen drew it, holds the point; the
// one drawn last where boxes overlap. -1 for none, or when no layout is drawn.
int menu_entry_at(int x, int y);
// The menu's next key as key_wait gives it; a click on an entry's box gives
// that entry's key ("1" to "9", or Esc), and a click elsewhere nothing. The
// pointer shows only once the mouse moves, and hides at the next key.
int read_menu_key();
