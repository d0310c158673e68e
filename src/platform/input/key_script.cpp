/*
 * Turns a script's text into a list of items in one pass from left to right. Plain characters
 * become keys through code page 437, and bracketed text goes to parse_bracketed. White space
 * between items is skipped, so a space key has to be written by its name. A wait makes no item of
 * its own: it is put on the next item that does. The first fault stops the parse and leaves the
 * items read before it in the list.
 */
#include "platform/input/key_script.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "platform/input/pointer.h"
#include "platform/surface/cp437.h"

namespace {

struct named_key {
    const char* name;
    int code, scan;
};

// Extended keys have code 0 and a scan code. lt is here because a bare less-than sign opens an
// item.
constexpr named_key names[] = {
    {"esc", 27, 0},         {"enter", 13, 0},         {"tab", 9, 0},          {"backspace", 8, 0},
    {"space", 32, 0},       {"lt", '<', 0},           {"up", 0, SCAN_UP},     {"down", 0, SCAN_DOWN},
    {"left", 0, SCAN_LEFT}, {"right", 0, SCAN_RIGHT}, {"home", 0, SCAN_HOME}, {"end", 0, SCAN_END},
    {"pgup", 0, SCAN_PGUP}, {"pgdn", 0, SCAN_PGDN},   {"ins", 0, SCAN_INS},   {"del", 0, SCAN_DEL},
    {"f11", 0, SCAN_F11},   {"f12", 0, SCAN_F12},
};

std::string lower(std::string s) {
    // tolower is undefined for negative values other than EOF, and bytes above 127 are negative
    // where char is signed, hence the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool whole_number(const std::string& s, int* out) {
    // At most nine characters, so atoi cannot overflow an int: the largest value is 999999999.
    if (s.empty() || s.size() > 9) return false;
    size_t start = s[0] == '-' ? 1 : 0;
    if (start == s.size() || s.find_first_not_of("0123456789", start) != std::string::npos) return false;
    *out = std::atoi(s.c_str());
    return true;
}

// One <...> item, its text without the brackets.
bool parse_bracketed(const std::string& body, script_item* item, int* after) {
    std::istringstream words(body);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) return false;
    std::string head = lower(w[0]);

    if (head == "after" && w.size() == 2) {
        int n;
        // A negative wait is refused because the caller reads item_after below 0 as no wait given.
        if (!whole_number(w[1], &n) || n < 0) return false;
        *after = n;
        return true;
    }
    if (head == "move" && w.size() == 3) {
        item->kind = script_item::move;
        return whole_number(w[1], &item->x) && whole_number(w[2], &item->y);
    }
    if (w.size() != 1) return false;
    if (head == "quit") {
        item->kind = script_item::quit;
        return true;
    }
    if (head == "shot") {  // a picture of the screen as it stands, e.g. of the drawing board
        item->kind = script_item::shot;
        return true;
    }
    if (head == "ldown" || head == "lup" || head == "rdown" || head == "rup") {
        item->kind = script_item::press;
        item->button = head[0] == 'l' ? POINTER_LEFT : POINTER_RIGHT;
        item->down = head.substr(1) == "down";
        return true;
    }
    for (const named_key& k : names) {
        if (head == k.name) {
            item->code = k.code;
            item->scan = k.scan;
            return true;
        }
    }
    if (head.size() >= 2 && head[0] == 'f') {
        int n;
        if (whole_number(head.substr(1), &n) && n >= 1 && n <= 10) {
            // f3 gives 59 + 3 - 1 = 61. F11 and F12 lie outside this run of scan codes and are
            // matched by name above.
            item->scan = SCAN_F1 + n - 1;
            return true;
        }
    }
    if (head.size() == 3 && head[0] == 'c' && head[1] == '-' && head[2] >= 'a' && head[2] <= 'z') {
        // head is already in lower case, so C-A and c-a both give 1, and c-z gives 26.
        item->code = head[2] - 'a' + 1;
        return true;
    }
    return false;
}

}  // namespace

bool parse_key_script(const std::string& text, std::vector<script_item>* items, std::string* error) {
    items->clear();
    int after = -1;
    size_t pos = 0;
    while (pos < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[pos]);
        if (std::isspace(c)) {
            ++pos;
            continue;
        }
        script_item item;
        int item_after = -1;
        if (c == '<') {
            size_t close = text.find('>', pos);
            if (close == std::string::npos) {
                *error = "unfinished item " + text.substr(pos, 20);
                return false;
            }
            std::string body = text.substr(pos + 1, close - pos - 1);
            if (!parse_bracketed(body, &item, &item_after)) {
                *error = "unknown item <" + body + ">";
                return false;
            }
            pos = close + 1;
            // Waits in a row add up: 200 and then 300 give the next item 500. A wait after the
            // last item has nothing to go on and is dropped.
            if (item_after >= 0) {
                // Added up, capped: a long wait never wraps round to "at once".
                after = after < 0 ? item_after : std::min(after, INT_MAX - item_after) + item_after;
                continue;
            }
        } else {
            size_t start = pos;
            // utf8_next moves pos past the character, so start to pos is the whole character for
            // the message below.
            int code = cp437_from_unicode(utf8_next(text, &pos));
            if (code < 0) {
                *error = "a character no key types: " + text.substr(start, pos - start);
                return false;
            }
            item.code = code;
        }
        item.after_ms = after;
        after = -1;
        items->push_back(item);
    }
    return true;
}
