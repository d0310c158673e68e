// The mouse driver interface the drawing board works through.
#pragma once
#include <cstdint>

struct mouse_state_t {
    volatile int16_t mouse_x, mouse_y, mouse_event, mouse_buttons;
};
extern mouse_state_t mouse_state;

int16_t mouse_reset();  // 0 without a mouse, else the number of buttons
void mouse_show();
void mouse_hide();
void mouse_poll();
void mouse_set_x_range(int16_t min, int16_t max);
void mouse_set_y_range(int16_t min, int16_t max);
void mouse_set_handler(int16_t event_mask);
void mouse_event_handler(int16_t conditions, int16_t buttons, int16_t x, int16_t y);
