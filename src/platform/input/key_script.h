// Key scripts: what a headless run (or a demo in a window) types and does
// with the mouse, item by item.
#pragma once
#include <string>
#include <vector>

// PC scan codes of the extended keys the scripts and the keyboard produce.
enum : int {
    SCAN_F1 = 59,
    SCAN_F10 = 68,
    SCAN_F11 = 133,
    SCAN_F12 = 134,
    SCAN_HOME = 71,
    SCAN_UP = 72,
    SCAN_PGUP = 73,
    SCAN_LEFT = 75,
    SCAN_RIGHT = 77,
    SCAN_END = 79,
    SCAN_DOWN = 80,
    SCAN_PGDN = 81,
    SCAN_INS = 82,
    SCAN_DEL = 83,
};

struct script_item {
    enum kind_t { key, move, press, quit, shot } kind = key;
    int code = 0, scan = 0;  // key: its code, or 0 and the scan code
    int x = 0, y = 0;        // move: where to, in the mode's pixels
    int button = 0;          // press: POINTER_LEFT or POINTER_RIGHT, going down or up
    bool down = false;
    int after_ms = -1;  // arrives this long after the item before; -1 as a patient person
};

// Parses a script; on a fault returns false with the offending item named in *error.
bool parse_key_script(const std::string& text, std::vector<script_item>* items, std::string* error);
