// The keyboard as the PC's BIOS reported it. Printable characters come from
// SDL's text input (so the layout is respected); this maps the key-downs
// that make a key of their own.
#pragma once
#include <SDL.h>

struct pc_key {
    int code;  // 1..255, or 0 for an extended key
    int scan;  // its scan code
};

// The key a key-down makes by itself, or false when it makes none (its
// text, if any, arrives as text input). Alt+Enter is not mapped here: it
// switches full screen.
bool key_from_keydown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, pc_key* out);

// Whether a key-down is Alt+Enter, which switches full screen.
bool is_fullscreen_toggle(SDL_Keycode sym, Uint16 mod);

// What a keyboard event asks of the backend beyond the keys it queued.
enum class keyboard_action { none, toggle_fullscreen, ctrl_break };

// Feeds one SDL_KEYDOWN or SDL_TEXTINPUT into the key queue, as SDL delivers
// them: a key-down, then the text it typed. A key-down that makes a key of
// its own queues it and drops its text; a digit-row key's text is queued as
// single-key reads and typed lines each read it. Other events do nothing.
keyboard_action queue_keyboard_event(const SDL_Event& e);
