#pragma once
#include <cstdint>

struct menu_item {
    const char* label;   // nullptr marks the end
    int16_t x, y;        // set by the layout each time it draws
};

extern menu_item menu_items[11];

void draw_menu_screen();
void draw_menu_ega();
void draw_menu_cga();
void draw_menu_hercules();
void highlight_menu_item();
