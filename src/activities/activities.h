// The menu's activity entry points.
#pragma once

void keyboard_banger();
void number_song();
void phone_numbers();
void find_the_number();
void easy_counting();
void addition_game();
void subtraction_game();
void easy_draw();

// The keyboard banger's pattern of a text along the kaleidoscope's walk.
void text_kaleidoscope(const char* text, int variant);
