/*
 * The mouse interface with no mouse behind it: reset answers 0, and no call changes mouse_state.
 */
#include "mouse/mouse.h"
mouse_state_t mouse_state;
int16_t mouse_reset() { return 0; }
void mouse_show() {}
void mouse_hide() {}
void mouse_poll() {}
void mouse_set_x_range(int16_t, int16_t) {}
void mouse_set_y_range(int16_t, int16_t) {}
void mouse_set_handler(int16_t) {}
void mouse_event_handler(int16_t, int16_t, int16_t, int16_t) {}
