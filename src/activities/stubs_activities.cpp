// Placeholder bodies until each activity lands.
#include "activities/activities.h"
void keyboard_banger() {}
void number_song() {}
void phone_numbers() {}
void find_the_number() {}
void easy_counting() {}
void addition_game() {}
void subtraction_game() {}
void easy_draw() {}
void text_kaleidoscope(const char*, int) {}
