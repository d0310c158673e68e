// Drawing the studio in the program's own frame, and finding what a click hit.
#pragma once
#include <cstdint>

#include "studio/studio_state.h"

struct studio_layout {
    int16_t width = 0, height = 0;  // of the inner viewport
    int16_t row_height = 0;
    int16_t list_top = 0;
    int rows_shown = 0;
    int16_t panel_top = 0;
    int16_t words_y = 0, buttons_y = 0, message_y = 0, help_y = 0;
    int16_t name_x = 0, words_x = 0, status_x = 0, arrow_x = 0;
    int16_t meter_left = 0, meter_right = 0;
};

studio_layout studio_layout_now();

void draw_studio(studio& s);
void draw_studio_list(const studio& s);
void draw_studio_row(const studio& s, int row);
// The words, the buttons (their places noted in s.buttons), the message and the help.
void draw_studio_panel(studio& s);
// While recording: the level meter (0 to 1) and the time heard so far.
void draw_studio_meter(double level, double seconds);

// What lies under a point of the screen: a row (or -1), a button (or -1),
// the list's page arrows (-1 up, 1 down, 0 neither).
int studio_row_at(const studio& s, int x, int y);
int studio_button_at(const studio& s, int x, int y);
int studio_arrow_at(const studio& s, int x, int y);
