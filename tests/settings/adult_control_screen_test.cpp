// What the adult control screen shows, read from the program's screenshots.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/png_read.h"
#include "support/run_program.h"

namespace {

struct shot {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
    bool operator==(const shot&) const = default;
};

shot load(const std::string& path) {
    shot s;
    read_png_rgb(path, s.width, s.height, s.rgb);
    return s;
}

std::string shot_name(int n) {
    char name[24];
    std::snprintf(name, sizeof name, "/%04d.png", n);
    return name;
}

// Left-most column inside the frame, in rows [top, top + 8), whose colour
// differs from the background.
int text_left(const shot& s, int top, uint32_t background) {
    for (int x = 16; x < s.width; ++x)
        for (int y = top; y < top + 8; ++y)
            if (s.at(x, y) != background) return x;
    return -1;
}

constexpr uint32_t RED = 0xAA0000, BLACK = 0x000000, LIGHT_CYAN = 0x55FFFF;

struct extent_box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    void add(int x, int y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
};

// Shot 2 is the help page waiting for its key (shot 1 is the menu).
TEST(AdultControlScreen, HelpPageBackgroundAndPlacesPerAdapter) {
    struct {
        const char* adapter;
        uint32_t background;
        int x_shift;
    } cases[] = {{"ega", RED, 0}, {"vga", RED, 0}, {"cga", BLACK, 0}, {"herc", BLACK, 40}};
    int ega_left = -1;
    for (auto& c : cases) {
        SCOPED_TRACE(c.adapter);
        auto run = run_program({.keys = "9", .extra = {"--adapter", c.adapter}, .shots = true});
        shot s = load(run.shots_dir + shot_name(2));
        ASSERT_GT(s.width, 0);
        EXPECT_EQ(s.at(600, 40), c.background);  // inside the frame, right of the texts
        // "  ADULT CONTROL " at y 15 of the inner viewport, which starts at row 26.
        int left = text_left(s, 41, c.background);
        if (ega_left < 0) ega_left = left;
        EXPECT_EQ(left, ega_left + c.x_shift);
    }
}

TEST(AdultControlScreen, KeyLettersStandInLightCyanOverTheirLines) {
    auto run = run_program({.keys = "9", .shots = true});
    shot s = load(run.shots_dir + shot_name(2));
    ASSERT_GT(s.width, 0);
    // The lines at y 30, 70, 110 and 140 carry their key letter nine characters in.
    for (int y : {30, 70, 110, 140}) {
        SCOPED_TRACE(y);
        int top = 26 + y, cell = 15 + 10 + 72;
        int cyan_inside = 0, cyan_outside = 0;
        for (int row = top; row < top + 8; ++row)
            for (int x = 15; x < 625; ++x)
                if (s.at(x, row) == LIGHT_CYAN) ++(x >= cell && x < cell + 8 ? cyan_inside : cyan_outside);
        EXPECT_GT(cyan_inside, 10);
        EXPECT_EQ(cyan_outside, 0);
    }
}

// The confirmation line stands only while "speech.drv" plays: <shot> takes
// it then. Its extent tells where it starts and, by its length, ON from OFF.
struct confirmation {
    int left = -1, right = -1;
};

confirmation confirmation_of(const char* adapter, const std::string& keys) {
    auto run = run_program(
        {.keys = keys + "<after 100><shot>", .extra = {"--adapter", adapter}, .shots = true, .sound = true});
    confirmation c;
    // The shot taken while the last "speech.drv" played.
    std::string during;
    bool playing = false;
    for (auto& line : run.trace) {
        if (line.rfind("voice speech.drv", 0) == 0)
            playing = true;
        else if (playing && line.rfind("shot ", 0) == 0)
            during = line.substr(5), playing = false;
    }
    shot s = load(run.shots_dir + "/" + during);
    if (s.width == 0) return c;
    uint32_t background = s.at(600, 40);
    int top = 26 + (s.height - 1) - 45;  // max_y - 45 in the inner viewport
    for (int x = 16; x < s.width - 16; ++x)
        for (int y = top; y < top + 8; ++y)
            if (s.at(x, y) != background) {
                if (c.left < 0) c.left = x;
                c.right = x;
            }
    return c;
}

TEST(AdultControlScreen, ConfirmationLinesSayTheNewStateWhereTheyBelong) {
    const std::string later = "<after 3000>";
    confirmation voice_off = confirmation_of("ega", "9s");
    confirmation voice_on = confirmation_of("ega", "9s" + later + "9S");
    confirmation kal_off = confirmation_of("ega", "9K");
    confirmation kal_on = confirmation_of("ega", "9k" + later + "9K");
    ASSERT_GT(voice_off.left, 0);
    EXPECT_EQ(voice_on.left, voice_off.left);
    EXPECT_EQ(voice_on.right, voice_off.right - 8);  // "ON" is one character shorter than "OFF"
    EXPECT_EQ(kal_off.left, voice_off.left);
    EXPECT_EQ(kal_on.right, kal_off.right - 8);
    EXPECT_LT(kal_off.right, voice_off.right);

    // On Hercules the voice line moves with the text lines; the kaleidoscope line does not.
    confirmation herc_voice = confirmation_of("herc", "9s");
    confirmation herc_kal = confirmation_of("herc", "9k");
    EXPECT_EQ(herc_voice.left, voice_off.left + 40);
    EXPECT_EQ(herc_kal.left, voice_off.left);
}

// A number stops where the phone screen stops showing it (15 characters),
// and a key refused then says so on the page; the lock's word takes 19.
TEST(AdultControlScreen, TypingStopsWhereTheEntryIsFullAndThePageSaysSo) {
    struct entry {
        const char* keys;
        int fits;
    } cases[] = {
        {"9P1234567890123456789012345", 15}, {"9E1234567890123456789012345", 15}, {"9GWABCDEFGHIJKLMNOPQRSTUVWXY", 19}};
    for (const entry& c : cases) {
        SCOPED_TRACE(c.keys);
        auto run = run_program({.keys = c.keys, .shots = true});
        // The shot that waits for the first typed key, so first + n shows n characters.
        const int first = std::string(c.keys).find("GW") != std::string::npos ? 4 : 3;
        shot full = load(run.shots_dir + shot_name(first + c.fits));
        shot one_less = load(run.shots_dir + shot_name(first + c.fits - 1));
        shot refused = load(run.shots_dir + shot_name(first + c.fits + 1));
        shot all = load(run.shots_dir + shot_name(first + 25));
        ASSERT_GT(all.width, 0);
        EXPECT_FALSE(full == one_less);
        if (c.fits == 15) {
            EXPECT_FALSE(refused == full);  // the page says no more fit
            EXPECT_TRUE(all == refused);
        } else {
            EXPECT_TRUE(all == full);
        }
    }
}

// The strip at the bottom of the page where a number prompt goes: from just
// above its place (max_y - 48 in the page) to the page's bottom edge.
struct strip {
    int top, bottom;
};
strip prompt_strip(const shot& s) { return {26 + (s.height - 1) - 48 - 3, (s.height - 1) - 10}; }

template <class Keep>
extent_box extent_in(const shot& s, const strip& band, Keep keep) {
    extent_box e;
    for (int y = band.top; y <= band.bottom; ++y)
        for (int x = 16; x < s.width - 16; ++x)
            if (keep(x, y)) e.add(x, y);
    return e;
}

// The console grid's cells: 9 pixels wide on the 720-pixel screen, else 8.
int cell_width(const shot& s) { return s.width / 80; }

constexpr uint32_t LIGHT_GREEN = 0x55FF55, WHITE = 0xFFFFFF;
const char* const all_adapters[] = {"ega", "vga", "cga", "mcga", "herc", "egamono"};

TEST(AdultControlScreen, NumberPromptsStandAloneWithTheTypedDigitsRightAfterThem) {
    std::vector<std::pair<std::string, std::string>> cases;
    for (const char* adapter : all_adapters) cases.emplace_back(adapter, "P");
    cases.emplace_back("ega", "E");  // the shorter prompt needs no room made
    cases.emplace_back("herc", "E");
    for (const auto& [adapter, key] : cases) {
        SCOPED_TRACE(adapter + " " + key);
        auto run =
            run_program({.keys = "9" + key + "1234567890123456789", .extra = {"--adapter", adapter}, .shots = true});
        // Shot 3 waits for the first typed key, so shot 3 + n shows n characters.
        shot prompt = load(run.shots_dir + shot_name(3));
        shot eight = load(run.shots_dir + shot_name(3 + 8));
        shot nineteen = load(run.shots_dir + shot_name(3 + 19));
        ASSERT_GT(nineteen.width, 0);
        const strip band = prompt_strip(prompt);
        const uint32_t background = prompt.at(600, 40);

        // Nothing but the prompt in its band: the closing line under it is cleared.
        extent_box text = extent_in(prompt, band, [&](int x, int y) { return prompt.at(x, y) != background; });
        ASSERT_FALSE(text.empty());
        EXPECT_LE(text.bottom - text.top, 7);
        if (prompt.at(600, 40) == RED) {
            extent_box not_green = extent_in(prompt, band, [&](int x, int y) {
                return prompt.at(x, y) != background && prompt.at(x, y) != LIGHT_GREEN;
            });
            EXPECT_TRUE(not_green.empty());
        }

        // The typed digits on the prompt's line, right after it, and all
        // nineteen inside the page.
        extent_box typed = extent_in(eight, band, [&](int x, int y) { return eight.at(x, y) != prompt.at(x, y); });
        ASSERT_FALSE(typed.empty());
        EXPECT_GE(typed.top, text.top);
        EXPECT_LE(typed.bottom, text.bottom);
        EXPECT_GT(typed.left, text.right);
        EXPECT_LE(typed.left, text.right + 2 * cell_width(prompt));  // the prompt's trailing blank between
        extent_box all = extent_in(nineteen, band, [&](int x, int y) { return nineteen.at(x, y) != prompt.at(x, y); });
        EXPECT_LE(all.top, typed.top);
        EXPECT_LE(all.bottom, text.bottom);
        EXPECT_LT(all.right, nineteen.width - 15);
    }
}

TEST(AdultControlScreen, ANumberThatCouldNotBeStoredIsSaidOnThePageUntilAKey) {
    for (const char* adapter : all_adapters) {
        SCOPED_TRACE(adapter);
        std::string dir = make_temp_dir();
        std::filesystem::create_directory(dir + "/phone.no");
        auto run =
            run_program({.keys = "9P555<Enter>", .extra = {"--adapter", adapter}, .data_dir = dir, .shots = true});
        // Shots 3 to 6 wait for the typed keys; shot 7 for the key that leaves the message.
        shot held = load(run.shots_dir + shot_name(7));
        ASSERT_GT(held.width, 0);
        const strip band = prompt_strip(held);
        const uint32_t background = held.at(600, 40);
        // "Can not write phone.no file." in white on the cleared band: the prompt is gone.
        extent_box message = extent_in(held, band, [&](int x, int y) { return held.at(x, y) != background; });
        ASSERT_FALSE(message.empty());
        EXPECT_LE(message.bottom - message.top, 7);
        int white = 0;
        for (int y = message.top; y <= message.bottom; ++y)
            for (int x = message.left; x <= message.right; ++x) white += held.at(x, y) == WHITE;
        EXPECT_GT(white, 150);
        EXPECT_GE(message.right - message.left, 26 * cell_width(held));
        EXPECT_LE(message.right - message.left, 28 * cell_width(held));
    }
}

}  // namespace
