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

// A text drawn at four mirrored points along the kaleidoscope's walk: the
// banger's digit (large, many sweeps) or the telephone number (small, fewer).
enum class text_pattern { banger_digit, telephone };
void text_kaleidoscope(const char* text, text_pattern variant);
