// The catalogue reader and the letters the translations need.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "language/mo_catalogue.h"
#include "platform/surface/font_data.h"
#include "platform/surface/font_text.h"
#include "platform/surface/gfx.h"
#include "support/screen_picture.h"

namespace {

// A .mo file as msgfmt writes it: header, the two tables, then the texts.
std::vector<uint8_t> mo_file(const std::vector<std::pair<std::string, std::string>>& entries, bool big_endian) {
    std::vector<uint8_t> out;
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(big_endian ? v >> (24 - 8 * i) : v >> (8 * i)));
    };
    const auto n = static_cast<uint32_t>(entries.size());
    const uint32_t originals = 28, translations = originals + 8 * n;
    uint32_t text_at = translations + 8 * n;
    word(0x950412DE);
    word(0);
    word(n);
    word(originals);
    word(translations);
    word(0);
    word(0);
    std::string texts;
    std::vector<uint32_t> table;
    for (int side = 0; side < 2; ++side)
        for (const auto& e : entries) {
            const std::string& t = side == 0 ? e.first : e.second;
            table.push_back(static_cast<uint32_t>(t.size()));
            table.push_back(text_at + static_cast<uint32_t>(texts.size()));
            texts += t;
            texts += '\0';
        }
    for (uint32_t v : table) word(v);
    out.insert(out.end(), texts.begin(), texts.end());
    return out;
}

TEST(MoCatalogue, ReadsBothByteOrdersAndKeepsOnlyRealTranslations) {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},  // the header is no translation
        {"WHAT DOES", "WAS IST"},
        {"%ld ASKED", "%ld GEFRAGT"},
        {"UNTRANSLATED", ""},
        {std::string("ONE BALLOON\0%d BALLOONS", 23), std::string("EIN BALLON\0%d BALLONS", 21)},
    };
    for (bool big : {false, true}) {
        mo_catalogue c;
        std::string why;
        ASSERT_TRUE(c.read(mo_file(entries, big), &why)) << why;
        ASSERT_NE(c.find("WHAT DOES"), nullptr);
        EXPECT_EQ(*c.find("WHAT DOES"), "WAS IST");
        EXPECT_EQ(*c.find("%ld ASKED"), "%ld GEFRAGT");
        EXPECT_EQ(c.find("UNTRANSLATED"), nullptr);
        EXPECT_EQ(c.find(""), nullptr);
        ASSERT_NE(c.find("ONE BALLOON"), nullptr);
        EXPECT_EQ(*c.find("ONE BALLOON"), "EIN BALLON");
        EXPECT_EQ(c.size(), 3u);
    }
}

TEST(MoCatalogue, RefusesWhatIsNoCatalogueAndEntriesOutsideTheFile) {
    const std::vector<uint8_t> good = mo_file({{"A", "B"}, {"CC", "DD"}}, false);
    std::vector<std::vector<uint8_t>> bad = {{}, {1, 2, 3}, std::vector<uint8_t>(good.begin(), good.begin() + 20)};
    std::vector<uint8_t> no_magic = good;
    no_magic[0] = 0;
    bad.push_back(no_magic);
    std::vector<uint8_t> cut = good;
    cut.resize(good.size() - 4);  // the last text runs past the end
    bad.push_back(cut);
    std::vector<uint8_t> far = good;
    far[28 + 4] = 0xFF;  // the first original's offset beyond the file
    far[28 + 7] = 0x7F;
    bad.push_back(far);
    std::vector<uint8_t> many = good;
    many[8] = 0xFF;  // more entries than the tables hold
    many[11] = 0x0F;
    bad.push_back(many);
    for (const auto& bytes : bad) {
        mo_catalogue c;
        std::string why;
        EXPECT_FALSE(c.read(bytes, &why)) << bytes.size() << " bytes";
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(c.size(), 0u);
    }
}

TEST(FontText, TranslationsBecomeTheFontsLettersAndTheEnglishStaysAsItIs) {
    EXPECT_EQ(font_text_from_utf8("PLEASE ENTER A MENU NUMBER (1-9) ?"), "PLEASE ENTER A MENU NUMBER (1-9) ?");
    const std::string mixed = font_text_from_utf8("ZÄHL ¿QUÉ? ŁÓDŹ ÆØ€");
    EXPECT_EQ(font_glyph_count(mixed.c_str()), 19u);
    // Æ is CP437's own code; a character the font has not at all is '?'.
    EXPECT_NE(mixed.find('\x92'), std::string::npos);
    EXPECT_EQ(mixed.substr(mixed.size() - 1), "?");
    // Every letter the translations may use has a glyph of its own.
    for (const char* letter : {"á", "é", "í", "ó", "ú", "ñ", "ü", "ö", "ä", "ß", "ç", "è", "à", "ê", "ô",
                               "â", "î", "û", "ë", "ï", "œ", "¿", "¡", "ą", "ć", "ę", "ł", "ń", "ś", "ź",
                               "ż", "Á", "É", "Ñ", "Ü", "Œ", "Ą", "Ł", "Ż", "ã", "õ", "Ã", "Õ", "ì", "ò"}) {
        const std::string text = font_text_from_utf8(letter);
        ASSERT_EQ(text.size(), 2u) << letter;
        EXPECT_EQ(static_cast<unsigned char>(text[0]), font_extra_escape) << letter;
    }
}

// Each extra letter in both fonts: the bitmap is drawn and is not its base
// letter's; the stroked form is its base letter with a mark (more strokes).
TEST(FontText, EveryExtraLetterIsDrawnInBothFonts) {
    for (int k = 0; k < font_extra_count; ++k) {
        const uint8_t* rows = font_bitmap8_extra[k];
        int dots = 0;
        for (int r = 0; r < 8; ++r) dots += __builtin_popcount(rows[r]);
        EXPECT_GT(dots, 4) << "U+" << std::hex << font_extra_unicode[k];
        const stroke_glyph& g = font_stroke_glyphs[96 + k];
        EXPECT_GT(g.count, 4) << "U+" << std::hex << font_extra_unicode[k];
        EXPECT_GT(g.right - g.left, 0);
    }
    open_screen(GFX_VGA, 2);
    for (int font : {0, 1}) {
        gfx_set_text_style(static_cast<int16_t>(font), 0, 2);
        const std::string plain = "ZAHL", accented = font_text_from_utf8("ZÄHL");
        if (font == 0) {
            EXPECT_EQ(gfx_text_width(plain.c_str()), gfx_text_width(accented.c_str()));
        }
        gfx_set_color(15);
        gfx_clear_viewport();
        gfx_set_text_justify(0, 2);
        gfx_text_xy(100, 100, plain.c_str());
        const extent a = screen_extent_of_colour(15);
        const picture without = picture_now();
        gfx_clear_viewport();
        gfx_text_xy(100, 100, accented.c_str());
        const extent b = screen_extent_of_colour(15);
        EXPECT_FALSE(compare_pictures(without, picture_now()).empty()) << "font " << font;
        // The stroked capitals start at the text's top: the dots stand over it.
        if (font == 1) {
            EXPECT_LT(b.top, a.top);
        }
    }
}

}  // namespace
