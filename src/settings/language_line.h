// The adult page's language line: which language the screens and voices
// use, and the key that goes on to the next one installed.
#pragma once
#include <cstdint>
#include <string>

constexpr int16_t LANGUAGE_Y = 90;  // a free row between the phone's lines and R's

void draw_language_setting();
void draw_language_key(int16_t x);

// Goes on to the next installed language and keeps it in the data
// directory; the language is used for the run even when it cannot be kept
// (false, the reason in *why).
bool store_next_language(std::string* why);
