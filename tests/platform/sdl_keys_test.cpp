// Key-downs to the codes the PC's keyboard gave; printable keys come as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_keys.h"
#include "platform/console/console.h"
#include "platform/input/digit_row.h"
#include "platform/input/key_queue.h"
#include "support/platform_probe.h"

namespace {

TEST(SdlKeys, KeyDownsThatMakeTheirOwnCodes) {
    struct {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Uint16 mod;
        int code, scan;
    } cases[] = {
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, 27, 0},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 13, 0},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, 13, 0},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, 8, 0},
        {SDLK_TAB, SDL_SCANCODE_TAB, 0, 9, 0},
        {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, 0, 15},
        // Keypad digits whatever Num Lock says (without it they report as arrows).
        {SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, '7', 0},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, 0, '8', 0},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 0, '0', 0},
        {SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, 1, 0},
        {SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, 26, 0},
        {SDLK_UP, SDL_SCANCODE_UP, 0, 0, 72},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, 0, 115},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 0, 0, 83},
        {SDLK_F1, SDL_SCANCODE_F1, 0, 0, 59},
        {SDLK_F10, SDL_SCANCODE_F10, 0, 0, 68},
        {SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT, 0, 84},
        {SDLK_F12, SDL_SCANCODE_F12, 0, 0, 134},
        {SDLK_q, SDL_SCANCODE_Q, KMOD_LALT, 0, 16},
        {SDLK_m, SDL_SCANCODE_M, KMOD_LALT, 0, 50},
        {SDLK_1, SDL_SCANCODE_1, KMOD_LALT, 0, 120},
    };
    for (const auto& c : cases) {
        pc_key key{-1, -1};
        ASSERT_TRUE(key_from_keydown(c.sym, c.scancode, c.mod, &key)) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(key.code, c.code) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(key.scan, c.scan) << SDL_GetKeyName(c.sym);
    }
}

TEST(SdlKeys, PrintableKeysAndAltGrAreLeftToTextInput) {
    struct {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Uint16 mod;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 0},         {SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT},
        {SDLK_1, SDL_SCANCODE_1, 0},         {SDLK_SPACE, SDL_SCANCODE_SPACE, 0},
        {SDLK_q, SDL_SCANCODE_Q, KMOD_RALT}, {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0},
    };
    for (const auto& c : cases) {
        pc_key key{-1, -1};
        EXPECT_FALSE(key_from_keydown(c.sym, c.scancode, c.mod, &key)) << SDL_GetKeyName(c.sym);
    }
}

TEST(SdlKeys, AltEnterSwitchesFullScreenAndPlainEnterDoesNot) {
    EXPECT_TRUE(is_fullscreen_toggle(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(is_fullscreen_toggle(SDLK_KP_ENTER, KMOD_RALT));
    EXPECT_FALSE(is_fullscreen_toggle(SDLK_RETURN, 0));
    EXPECT_FALSE(is_fullscreen_toggle(SDLK_a, KMOD_LALT));
}

}  // namespace

namespace {

// Events as SDL 2 delivers them under X11 (recorded with setxkbmap fr and de):
// the digit row's key-downs carry SDLK_0 to SDLK_9 whatever the layout, and
// the layout's character comes after them as text input.
SDL_Event key_down(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event text_input(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

struct press {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    const char* text;  // nullptr: the key-down brings no text
};

SDL_Scancode digit_scancode(int digit) {
    return digit == 0 ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + digit - 1);
}

press digit_row(int digit, const char* text, Uint16 mod = 0) {
    return {digit_scancode(digit), static_cast<SDL_Keycode>('0' + digit), mod, text};
}

void deliver(const std::vector<press>& presses) {
    for (const press& p : presses) {
        queue_keyboard_event(key_down(p.scancode, p.sym, p.mod));
        if (p.text) queue_keyboard_event(text_input(p.text));
    }
}

// What the program's single-key reads get (the menu, the games, the banger).
std::string single_keys() {
    std::string got;
    while (key_ready()) got += static_cast<char>(key_wait());
    return got;
}

// What a typed line gets (the phone number), up to the Enter delivered last.
std::string typed_line() {
    deliver({{SDL_SCANCODE_RETURN, SDLK_RETURN, 0, "\r"}});
    char line[40];
    read_text_line(line, sizeof line);
    return line;
}

struct KeyboardEvents : ::testing::Test {
    void SetUp() override {
        key_queue_clear();
        flush_keys();
    }
    void TearDown() override { SetUp(); }
};

// Unshifted, the French digit row types & é " ' ( - è _ ç à.
const std::vector<press> french_row = {
    digit_row(1, "&"), digit_row(2, "\xc3\xa9"), digit_row(3, "\""), digit_row(4, "'"),        digit_row(5, "("),
    digit_row(6, "-"), digit_row(7, "\xc3\xa8"), digit_row(8, "_"),  digit_row(9, "\xc3\xa7"), digit_row(0, "\xc3\xa0"),
};

TEST_F(KeyboardEvents, FrenchDigitRowIsDigitsForSingleKeysAndTheLayoutsOwnInATypedLine) {
    deliver(french_row);
    EXPECT_EQ(single_keys(), "1234567890");

    deliver(french_row);
    // é, è, ç and à in the PC's character set.
    EXPECT_EQ(typed_line(), "&\x82\"'(-\x8a_\x87\x85");
}

TEST_F(KeyboardEvents, FrenchShiftedDigitsAltGrAndLettersStayAsTyped) {
    const std::vector<press> presses = {
        digit_row(1, "1", KMOD_LSHIFT),
        digit_row(0, "0", KMOD_RSHIFT),
        {SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, nullptr},
        digit_row(0, "@", KMOD_RALT),  // AltGr + à
        {SDL_SCANCODE_Q, SDLK_a, 0, "a"},
        {SDL_SCANCODE_A, SDLK_q, 0, "q"},
        {SDL_SCANCODE_SEMICOLON, SDLK_m, 0, "m"},
    };
    deliver(presses);
    EXPECT_EQ(single_keys(), "10@aqm");
    deliver(presses);
    EXPECT_EQ(typed_line(), "10@aqm");
}

TEST_F(KeyboardEvents, GermanDigitRowIsUntouchedShiftedSymbolsIncluded) {
    const std::vector<press> presses = {
        digit_row(1, "1"),
        digit_row(2, "2"),
        digit_row(0, "0"),
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, nullptr},
        digit_row(1, "!", KMOD_LSHIFT),
        digit_row(3, "\xc2\xa7", KMOD_LSHIFT),  // §, which the PC's set lacks: no key
        {SDL_SCANCODE_Y, SDLK_z, 0, "z"},
        {SDL_SCANCODE_Z, SDLK_y, 0, "y"},
        {SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "@"},
    };
    deliver(presses);
    EXPECT_EQ(single_keys(), "120!zy@");
    deliver(presses);
    EXPECT_EQ(typed_line(), "120!zy@");
}

TEST_F(KeyboardEvents, KeypadDigitsWithNumLockOnAndOffOnBothLayouts) {
    // With Num Lock on the key-down brings text too; off, none (it is End).
    deliver({
        {SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM, "1"},
        {SDL_SCANCODE_KP_1, SDLK_KP_1, 0, nullptr},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, "0"},
        {SDL_SCANCODE_KP_9, SDLK_KP_9, 0, nullptr},
    });
    EXPECT_EQ(single_keys(), "1109");
    deliver({{SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM, "5"}, {SDL_SCANCODE_KP_5, SDLK_KP_5, 0, nullptr}});
    EXPECT_EQ(typed_line(), "55");
}

TEST_F(KeyboardEvents, ControlAndLeftAltDropTheirTextOnAnyLayout) {
    deliver({
        digit_row(1, "&", KMOD_LCTRL),
        {SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, "a"},  // Ctrl-A, by the letter printed
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, "\x1b"},
    });
    EXPECT_EQ(single_keys(), "\x01\x1b");
}

TEST_F(KeyboardEvents, APressReadTwoWaysStillTakesOnePlaceOfFifteen) {
    std::vector<press> sixteen(french_row.begin(), french_row.end());
    sixteen.insert(sixteen.end(), french_row.begin(), french_row.begin() + 6);
    deliver(sixteen);
    EXPECT_EQ(key_queue_count(), KEY_QUEUE_SIZE);
    EXPECT_EQ(single_keys(), "123456789012345");  // the sixteenth press is lost
}

TEST(DigitRow, APlainPressOfADigitRowKeyCountsAsItsDigitWhenItTypesNone) {
    struct {
        int position;
        bool plain;
        int typed, read;
    } cases[] = {
        {1, true, '&', '1'},  {0, true, 0x85, '0'},  // AZERTY: & and à
        {2, true, 0, '2'},                           // a character the PC's set lacks
        {1, true, '1', '1'},  {7, true, '7', '7'},   // QWERTY, QWERTZ
        {1, false, '!', '!'}, {1, false, '1', '1'},  // with Shift
        {0, false, '@', '@'},                        // AltGr
        {-1, true, 'a', 'a'}, {-1, true, '&', '&'},  // not the digit row
    };
    for (const auto& c : cases)
        EXPECT_EQ(single_key_reading(c.position, c.plain, c.typed), c.read)
            << c.position << " " << c.plain << " " << c.typed;
}

}  // namespace
