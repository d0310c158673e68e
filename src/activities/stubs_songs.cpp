// Placeholder bodies until these activities land.
#include "activities/activities.h"
void keyboard_banger() {}
void number_song() {}
void phone_numbers() {}
void text_kaleidoscope(const char*, int) {}
