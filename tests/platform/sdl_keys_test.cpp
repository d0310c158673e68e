// Key-downs to the codes the PC's keyboard gave; printable keys come as text.
#include <gtest/gtest.h>

#include "platform/input/sdl_keys.h"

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
        {SDLK_a, SDL_SCANCODE_A, 0},          {SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT},
        {SDLK_1, SDL_SCANCODE_1, 0},          {SDLK_SPACE, SDL_SCANCODE_SPACE, 0},
        {SDLK_q, SDL_SCANCODE_Q, KMOD_RALT},  {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0},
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
