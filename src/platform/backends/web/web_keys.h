// The keyboard as a browser reports it: KeyboardEvent.code names the key's
// place, .key what the layout made of it. Keys become the PC's codes as on
// the desktop: digits (keypad ones whatever Num Lock says, and AZERTY's digit
// row as the digits printed on it), letters, Esc, Enter, arrows, function keys.
#pragma once
#include <string>

struct browser_modifiers {
    bool shift = false, ctrl = false, alt = false, altgr = false;
};

enum class browser_key { none, queued, toggle_fullscreen, ctrl_break };

// Queues what one key-down makes and says what became of it.
browser_key queue_browser_key(const std::string& code, const std::string& key, browser_modifiers mods);
