// Typed characters reach the program as the PC's code page 437 bytes.
#pragma once
#include <cstdint>
#include <string>

// The CP437 code of a Unicode character, or -1 when it has none (control
// characters and box drawing included).
int cp437_from_unicode(uint32_t cp);

// The next character of UTF-8 text from *pos (advanced past it); U+FFFD for
// a malformed sequence.
uint32_t utf8_next(const std::string& text, size_t* pos);
