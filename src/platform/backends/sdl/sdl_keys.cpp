#include "platform/backends/sdl/sdl_keys.h"

#include <string>

#include "platform/input/digit_row.h"
#include "platform/input/key_queue.h"
#include "platform/input/key_script.h"
#include "platform/surface/cp437.h"

namespace {

// Scan codes of the letters a to z, for Alt+letter.
constexpr int letter_scan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct extended_key {
    SDL_Keycode sym;
    int plain, shift, ctrl, alt;  // 0: that combination makes no key
};

constexpr extended_key extended[] = {
    {SDLK_UP, SCAN_UP, SCAN_UP, 141, 152},         {SDLK_DOWN, SCAN_DOWN, SCAN_DOWN, 145, 160},
    {SDLK_LEFT, SCAN_LEFT, SCAN_LEFT, 115, 155},   {SDLK_RIGHT, SCAN_RIGHT, SCAN_RIGHT, 116, 157},
    {SDLK_HOME, SCAN_HOME, SCAN_HOME, 119, 151},   {SDLK_END, SCAN_END, SCAN_END, 117, 159},
    {SDLK_PAGEUP, SCAN_PGUP, SCAN_PGUP, 132, 153}, {SDLK_PAGEDOWN, SCAN_PGDN, SCAN_PGDN, 118, 161},
    {SDLK_INSERT, SCAN_INS, SCAN_INS, 146, 162},   {SDLK_DELETE, SCAN_DEL, SCAN_DEL, 147, 163},
    {SDLK_F11, SCAN_F11, 135, 137, 139},           {SDLK_F12, SCAN_F12, 136, 138, 140},
};

bool make(int code, int scan, pc_key* out) {
    if (code == 0 && scan == 0) return false;
    *out = {code, scan};
    return true;
}

// Between a key-down and the text it types.
struct text_to_come {
    bool dropped = false;  // the key-down made its own key, or Ctrl or Alt was held
    int position = -1;     // the digit printed on the digit-row key pressed, or -1
    bool plain = false;    // without Shift and AltGr
};

text_to_come awaited;

int digit_row_position(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return 1 + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return 0;
    return -1;
}

void on_keydown(const SDL_Keysym& k) {
    pc_key key{0, 0};
    bool made = key_from_keydown(k.sym, k.scancode, k.mod, &key);
    if (made) key_queue_push(key.code, key.scan);
    // With Ctrl or the left Alt held, text input would still bring the plain
    // character, which the PC never gave for such a combination.
    awaited.dropped = made || (k.mod & (KMOD_CTRL | KMOD_LALT)) != 0;
    awaited.position = digit_row_position(k.scancode);
    awaited.plain = (k.mod & (KMOD_SHIFT | KMOD_RALT | KMOD_MODE)) == 0;
}

void on_text(const char* text) {
    if (awaited.dropped) return;
    std::string s(text);
    for (size_t pos = 0; pos < s.size();) {
        int typed = cp437_from_unicode(utf8_next(s, &pos));
        if (typed < 0) typed = 0;
        int single = single_key_reading(awaited.position, awaited.plain, typed);
        awaited.position = -1;  // the rest of the text is the layout's alone
        if (single == typed && typed > 0)
            key_queue_push(typed);
        else if (single != typed)
            key_queue_push(single, 0, typed > 0 ? typed : TYPED_NOTHING);
    }
}

}  // namespace

bool is_fullscreen_toggle(SDL_Keycode sym, Uint16 mod) {
    return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0;
}

bool key_from_keydown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, pc_key* out) {
    bool shift = (mod & KMOD_SHIFT) != 0, ctrl = (mod & KMOD_CTRL) != 0;
    bool alt = (mod & KMOD_LALT) != 0;  // right Alt is AltGr on many layouts: its text counts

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
        int scan = alt ? 104 + n : ctrl ? 94 + n : shift ? 84 + n : SCAN_F1 + n;
        return make(0, scan, out);
    }
    for (const extended_key& k : extended) {
        if (k.sym != sym) continue;
        return make(0, alt ? k.alt : ctrl ? k.ctrl : shift ? k.shift : k.plain, out);
    }

    bool letter = sym >= SDLK_a && sym <= SDLK_z;
    if (ctrl && !alt && letter) return make(static_cast<int>(sym - SDLK_a) + 1, 0, out);
    if (alt && !ctrl) {
        if (letter) return make(0, letter_scan[sym - SDLK_a], out);
        if (sym >= SDLK_1 && sym <= SDLK_9) return make(0, 120 + static_cast<int>(sym - SDLK_1), out);
        if (sym == SDLK_0) return make(0, 129, out);
    }
    return false;
}

keyboard_action queue_keyboard_event(const SDL_Event& e) {
    if (e.type == SDL_TEXTINPUT) {
        on_text(e.text.text);
        return keyboard_action::none;
    }
    if (e.type != SDL_KEYDOWN) return keyboard_action::none;
    const SDL_Keysym& k = e.key.keysym;
    if (is_fullscreen_toggle(k.sym, k.mod)) {
        awaited = text_to_come{true};
        return e.key.repeat ? keyboard_action::none : keyboard_action::toggle_fullscreen;
    }
    if (k.sym == SDLK_PAUSE && (k.mod & KMOD_CTRL)) {  // Ctrl+Break
        awaited = text_to_come{true};
        return keyboard_action::ctrl_break;
    }
    on_keydown(k);
    return keyboard_action::none;
}
