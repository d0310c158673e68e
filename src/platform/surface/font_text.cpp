/*
 * Encodes UTF-8 into one- or two-byte glyph codes and decodes them again; the encoder and
 * font_next_glyph must agree on the escape layout.
 */
#include "platform/surface/font_text.h"

#include <cstdint>

#include "platform/surface/cp437.h"
#include "platform/surface/font_data.h"

std::string font_text_from_utf8(std::string_view utf8) {
    const std::string text(utf8);
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        const uint32_t cp = utf8_next(text, &pos);
        // A literal 0x7F is not copied, since font_next_glyph could take it and the following byte
        // as an extra letter.
        if (cp < 0x80 && cp != font_extra_escape) {
            out += static_cast<char>(cp);
            continue;
        }
        int extra = -1;
        for (int k = 0; k < font_extra_count; ++k)
            if (font_extra_unicode[k] == cp) extra = k;
        if (extra >= 0) {
            out += static_cast<char>(font_extra_escape);
            // Adding 1 keeps this byte from being the terminating zero: index 0 is stored as 1 and
            // decodes to glyph 256.
            out += static_cast<char>(1 + extra);
            continue;
        }
        const int code = cp437_from_unicode(cp);
        out += code >= 0x80 ? static_cast<char>(code) : '?';
    }
    return out;
}

int font_next_glyph(const unsigned char*& p) {
    // An escape right before the terminator fails p[1] >= 1 and counts as plain glyph 127, so p
    // never skips the terminator.
    if (p[0] == font_extra_escape && p[1] >= 1 && p[1] <= font_extra_count) {
        const int glyph = font_first_extra_glyph + p[1] - 1;
        p += 2;
        return glyph;
    }
    return *p++;
}

size_t font_glyph_count(const char* text) {
    size_t n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++n) font_next_glyph(p);
    return n;
}
