/*
 * Turns an SDL key press and its modifiers into the code and scan code a PC program reads.
 * key_from_keydown tries the keypad, the fixed control keys, the function keys and the extended
 * table, and last letters and digits with Ctrl or Alt. False means that the press makes no key
 * here, as with a plain letter, whose character has to come from text input.
 */
#include "platform/input/sdl_keys.h"

#include "platform/input/key_script.h"

namespace {

// Scan codes of the letters a to z, for Alt+letter.
constexpr int letter_scan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct extended_key {
    SDL_Keycode sym;
    int plain, shift, ctrl, alt;   // 0: that combination makes no key
};

constexpr extended_key extended[] = {
    {SDLK_UP, SCAN_UP, SCAN_UP, 141, 152},         {SDLK_DOWN, SCAN_DOWN, SCAN_DOWN, 145, 160},
    {SDLK_LEFT, SCAN_LEFT, SCAN_LEFT, 115, 155},   {SDLK_RIGHT, SCAN_RIGHT, SCAN_RIGHT, 116, 157},
    {SDLK_HOME, SCAN_HOME, SCAN_HOME, 119, 151},   {SDLK_END, SCAN_END, SCAN_END, 117, 159},
    {SDLK_PAGEUP, SCAN_PGUP, SCAN_PGUP, 132, 153}, {SDLK_PAGEDOWN, SCAN_PGDN, SCAN_PGDN, 118, 161},
    {SDLK_INSERT, SCAN_INS, SCAN_INS, 146, 162},   {SDLK_DELETE, SCAN_DEL, SCAN_DEL, 147, 163},
    {SDLK_F11, SCAN_F11, 135, 137, 139},           {SDLK_F12, SCAN_F12, 136, 138, 140},
};

// Code and scan code both 0 mean no key, so a 0 in the table above comes out as false.
bool make(int code, int scan, pc_key* out) {
    if (code == 0 && scan == 0) return false;
    *out = {code, scan};
    return true;
}

}  // namespace

// Either Alt counts here, unlike in key_from_keydown, where only the left one does.
bool is_fullscreen_toggle(SDL_Keycode sym, Uint16 mod) {
    return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0;
}

bool key_from_keydown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, pc_key* out) {
    bool shift = (mod & KMOD_SHIFT) != 0, ctrl = (mod & KMOD_CTRL) != 0;
    bool alt = (mod & KMOD_LALT) != 0;   // right Alt is AltGr on many layouts: its text counts

    // Keypad digits are digits whatever Num Lock says.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return make('1' + (scancode - SDL_SCANCODE_KP_1), 0, out);
    if (scancode == SDL_SCANCODE_KP_0) return make('0', 0, out);

    switch (sym) {
    case SDLK_ESCAPE: return make(27, 0, out);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return make(13, 0, out);
    case SDLK_BACKSPACE: return make(8, 0, out);
    case SDLK_TAB: return shift ? make(0, 15, out) : make(9, 0, out);
    default: break;
    }

    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        int n = static_cast<int>(sym - SDLK_F1);
        // Alt wins over Ctrl and Ctrl over Shift, as in the table below: Ctrl-Shift-F3 gives 94 +
        // 2 = 96.
        int scan = alt ? 104 + n : ctrl ? 94 + n : shift ? 84 + n : SCAN_F1 + n;
        return make(0, scan, out);
    }
    for (const extended_key& k : extended) {
        if (k.sym != sym) continue;
        return make(0, alt ? k.alt : ctrl ? k.ctrl : shift ? k.shift : k.plain, out);
    }

    bool letter = sym >= SDLK_a && sym <= SDLK_z;
    // Ctrl-C gives 3. With Ctrl and left Alt together neither this line nor the next block
    // applies, and the press ends as false.
    if (ctrl && !alt && letter) return make(static_cast<int>(sym - SDLK_a) + 1, 0, out);
    if (alt && !ctrl) {
        if (letter) return make(0, letter_scan[sym - SDLK_a], out);
        // 1 to 9 give 120 to 128. 0 follows at 129 and needs its own line, as SDLK_0 comes before
        // SDLK_1.
        if (sym >= SDLK_1 && sym <= SDLK_9) return make(0, 120 + static_cast<int>(sym - SDLK_1), out);
        if (sym == SDLK_0) return make(0, 129, out);
    }
    return false;
}
