// Program text: the bytes the surface draws. Each byte is a CP437 character,
// as the PC's text always was, except font_extra_escape, which with the byte
// after it (1 + an index) names one of the font's extra letters. Text that
// comes from a translation (UTF-8) is turned into program text once, on
// loading; the program's own English is ASCII and stays as it is.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

constexpr unsigned char font_extra_escape = 0x7F;

// Glyph numbers: 0-255 the CP437 characters, 256 + k the k-th extra letter.
constexpr int font_first_extra_glyph = 256;

// UTF-8 as program text: an extra letter by its escape, a character only
// CP437 has by its code, any other character as '?'.
std::string font_text_from_utf8(std::string_view utf8);

// The glyph at *p, advancing p past it (one byte, or two for an extra letter).
int font_next_glyph(const unsigned char*& p);

// How many glyphs the text draws.
size_t font_glyph_count(const char* text);
