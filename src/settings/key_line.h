// One of the adult page's setting lines: its words in white, the key that
// changes it in light cyan where the words name it, what is set now in light
// green after them.
#pragma once
#include <cstdint>

void draw_key_line(int16_t x, int16_t y, const char* words, int16_t key_offset, const char* key, const char* now);
