/*
 * Turns one browser key-down into an entry in the key queue, or into an action that the caller
 * must carry out (full screen, Ctrl-Break). The tests in queue_browser_key run in order and the
 * first match decides, so keys known by their place come before chords, and chords before
 * characters the layout typed. An extended key is queued as code 0 with its scan code, which the
 * console's reader hands out as two values.
 */
#include "platform/backends/web/web_keys.h"

#include <cstdlib>
#include <cstring>

#include "platform/input/digit_row.h"
#include "platform/input/key_queue.h"
#include "platform/input/key_script.h"
#include "platform/surface/cp437.h"

namespace {

// Indexed by letter - 'a', for Alt with a letter: 'a' gives 30, 'q' (index 16) gives 16.
constexpr int letter_scan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The scan code for each modifier; when several are held, Alt wins over Ctrl and Ctrl over Shift.
struct extended_key {
    const char* code;
    int plain, shift, ctrl, alt;
};

constexpr extended_key extended[] = {
    {"ArrowUp", SCAN_UP, SCAN_UP, 141, 152},
    {"ArrowDown", SCAN_DOWN, SCAN_DOWN, 145, 160},
    {"ArrowLeft", SCAN_LEFT, SCAN_LEFT, 115, 155},
    {"ArrowRight", SCAN_RIGHT, SCAN_RIGHT, 116, 157},
    {"Home", SCAN_HOME, SCAN_HOME, 119, 151},
    {"End", SCAN_END, SCAN_END, 117, 159},
    {"PageUp", SCAN_PGUP, SCAN_PGUP, 132, 153},
    {"PageDown", SCAN_PGDN, SCAN_PGDN, 118, 161},
    {"Insert", SCAN_INS, SCAN_INS, 146, 162},
    {"Delete", SCAN_DEL, SCAN_DEL, 147, 163},
    {"F11", SCAN_F11, 135, 137, 139},
    {"F12", SCAN_F12, 136, 138, 140},
};

browser_key push(int code, int scan = 0) {
    key_queue_push(code, scan);
    return browser_key::queued;
}

// The digit printed on a key of the digit row or the keypad ("Digit7",
// "Numpad7"), or -1.
int digit_of(const std::string& code, const char* prefix) {
    const size_t n = std::strlen(prefix);
    // The exact length keeps out longer names that share the prefix, such as "NumpadEnter".
    if (code.size() != n + 1 || code.compare(0, n, prefix) != 0) return -1;
    const char c = code[n];
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// The letter a key's place stands for ("KeyQ"), lower case, or 0.
int letter_of(const std::string& key, const std::string& code) {
    // The layout's letter comes first, so AZERTY's A counts as 'a' though its code is "KeyQ"; the
    // place serves only when key is no plain Latin letter, as on a Cyrillic layout.
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return key[0];
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return key[0] - 'A' + 'a';
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return code[3] - 'A' + 'a';
    return 0;
}

}  // namespace

browser_key queue_browser_key(const std::string& code, const std::string& key, browser_modifiers m) {
    const int keypad = digit_of(code, "Numpad");
    if (keypad >= 0) return push('0' + keypad);  // whatever Num Lock says

    // Must precede the plain Enter test below, which ignores modifiers and would queue 13.
    if ((code == "Enter" || code == "NumpadEnter") && m.alt && !m.altgr) return browser_key::toggle_fullscreen;
    if ((code == "Pause" || key == "Cancel") && m.ctrl) return browser_key::ctrl_break;
    if (code == "Escape") return push(27);
    if (code == "Enter" || code == "NumpadEnter") return push(13);
    if (code == "Backspace") return push(8);
    if (code == "Tab") return m.shift ? push(0, 15) : push(9);

    if (code.size() >= 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        const int n = std::atoi(code.c_str() + 1) - 1;
        // "F10" gives n = 9 and stays here; "F11" gives 10 and falls through to the table.
        if (n >= 0 && n < 10 && code.size() <= 3) {
            // Shift+F3 has n = 2, so 84 + 2 = 86.
            const int scan = m.alt ? 104 + n : m.ctrl ? 94 + n : m.shift ? 84 + n : SCAN_F1 + n;
            return push(0, scan);
        }
    }
    for (const extended_key& k : extended)
        if (code == k.code) return push(0, m.alt ? k.alt : m.ctrl ? k.ctrl : m.shift ? k.shift : k.plain);

    const int digit = digit_of(code, "Digit");
    // AltGr is kept apart because layouts type characters with it.
    const bool alt_alone = m.alt && !m.altgr;
    const int letter = letter_of(key, code);
    // Ctrl+C becomes 'c' - 'a' + 1 = 3.
    if (m.ctrl && !alt_alone && !m.altgr && letter) return push(letter - 'a' + 1);
    if (alt_alone && !m.ctrl) {
        if (letter) return push(0, letter_scan[letter - 'a']);
        // The row runs 1 to 9 and then 0: Alt+1 is 120, Alt+9 is 128, Alt+0 is 129.
        if (digit >= 1) return push(0, 120 + digit - 1);
        if (digit == 0) return push(0, 129);
    }
    if ((m.ctrl && !m.altgr) || alt_alone) return browser_key::none;  // the PC made nothing of these

    // A key that types: .key is the one character it made.
    size_t pos = 0;
    const uint32_t cp = utf8_next(key, &pos);
    // A named key leaves bytes over after its first character, so pos stops short of the size.
    if (key.empty() || pos != key.size()) return browser_key::none;  // "Shift", "Dead", "Unidentified"...
    int typed = cp437_from_unicode(cp);
    if (typed < 0) typed = 0;
    const int single = single_key_reading(digit, !m.shift && !m.altgr, typed);
    if (single == typed && typed > 0) return push(typed);
    // The two readings differ, as for AZERTY's unshifted "Digit1": key_wait gets '1', a typed line
    // '&'. With no typed character, TYPED_NOTHING makes the typed line skip the entry.
    if (single != typed) {
        key_queue_push(single, 0, typed > 0 ? typed : TYPED_NOTHING);
        return browser_key::queued;
    }
    return browser_key::none;
}
