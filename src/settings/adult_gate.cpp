#include "settings/adult_gate.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "language/language.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/run/input_file.h"
#include "platform/run/options.h"
#include "platform/surface/gfx.h"
#include "screen/program_state.h"
#include "settings/phone_file.h"

namespace {

constexpr size_t gate_file_limit = 4096;  // a word and a line end

// A box over the menu in the exit question's colours. The menu is drawn
// again after the gate, whatever happened there.
class gate_box {
public:
    gate_box() {
        left = static_cast<int16_t>(state.center_x - 160), right = static_cast<int16_t>(state.center_x + 160);
        top = static_cast<int16_t>(state.center_y - 24), bottom = static_cast<int16_t>(state.center_y + 24);
        gfx_set_text_justify(1, 1);
        gfx_set_text_style(0, 0, 1);
        gfx_set_fill(1, 8);
        gfx_bar(static_cast<int16_t>(left + 10), static_cast<int16_t>(top + 5), right, bottom);
        gfx_set_fill(1, box_colour());
        gfx_bar(left, top, static_cast<int16_t>(right - 10), static_cast<int16_t>(bottom - 5));
        gfx_set_color(15);
        gfx_rectangle(static_cast<int16_t>(left + 3), static_cast<int16_t>(top + 2), static_cast<int16_t>(right - 13),
                      static_cast<int16_t>(bottom - 7));
    }

    int16_t mid_x() const { return static_cast<int16_t>((left + right - 10) / 2); }
    void say(const char* line) const {
        gfx_set_color(15);
        gfx_text_xy(mid_x(), static_cast<int16_t>(top + 12), tr(line));
    }
    // The bar under the line, filled to fraction (0 to 1).
    void bar(double fraction) const {
        const int16_t l = static_cast<int16_t>(mid_x() - 120), r = static_cast<int16_t>(mid_x() + 120);
        const int16_t t = static_cast<int16_t>(top + 24), b = static_cast<int16_t>(top + 32);
        gfx_set_color(15);
        gfx_rectangle(l, t, r, b);
        const int16_t filled = static_cast<int16_t>(l + 1 + (r - l - 2) * std::clamp(fraction, 0.0, 1.0));
        if (filled > l + 1) {
            gfx_set_fill(1, on_two_colour_screen() ? 15 : 10);
            gfx_bar(static_cast<int16_t>(l + 1), static_cast<int16_t>(t + 1), filled, static_cast<int16_t>(b - 1));
        }
    }
    // The typed word's progress: a star a letter.
    void stars(int count) const {
        std::string s(static_cast<size_t>(count), '*');
        gfx_set_fill(1, box_colour());
        gfx_bar(static_cast<int16_t>(mid_x() - 120), static_cast<int16_t>(top + 22),
                static_cast<int16_t>(mid_x() + 120), static_cast<int16_t>(top + 34));
        gfx_set_color(15);
        gfx_text_xy(mid_x(), static_cast<int16_t>(top + 28), s.c_str());
    }

private:
    static int16_t box_colour() { return on_two_colour_screen() ? 0 : 4; }
    int16_t left, top, right, bottom;
};

// A key, its scan code taken too when it is an extended one (which is never
// a digit or a letter).
int read_key() {
    int key = key_wait();
    if (key == 0) key_wait();
    return key;
}

void cancelled_by(int key) {
    if (key == keys::esc) state.menu_key = static_cast<char>(keys::esc);
}

// 9 held down: its key repeats arrive without a gap for GATE_HOLD_MS while
// the bar fills. A tap (no repeat), a gap (let go) or another key ends it.
bool hold_nine(const gate_box& box, int* next_key) {
    box.say(N_("HOLD 9 DOWN FOR 3 SECONDS"));
    box.bar(0);
    const long start = timer_ms();
    long last = start;
    bool repeating = false;
    int drawn = 0;
    for (;;) {
        const long now = timer_ms();
        const long held = now - start;
        const int width = static_cast<int>(std::min<long>(held, GATE_HOLD_MS) * 48 / GATE_HOLD_MS);
        if (width != drawn) {
            box.bar(static_cast<double>(held) / GATE_HOLD_MS);
            drawn = width;
        }
        if (held >= GATE_HOLD_MS) break;
        const long gap = (repeating ? GATE_REPEAT_GAP_MS : GATE_FIRST_REPEAT_MS) - (now - last);
        if (gap < 0) return false;  // let go, or only tapped
        if (!delay_or_key(static_cast<int>(std::min<long>(gap + 1, 50)))) continue;
        const int key = read_key();
        if (key != '9') {
            cancelled_by(key);
            return false;
        }
        repeating = true;
        last = timer_ms();
    }
    // The 9 still held repeats a little longer: those go; a key that is not
    // a 9 is the adult screen's.
    *next_key = -1;
    while (delay_or_key(GATE_REPEAT_GAP_MS)) {
        const int key = key_wait();
        if (key == '9') continue;
        if (key == 0) {  // an extended key: the screen reads its scan code itself
            *next_key = 0;
            break;
        }
        *next_key = key;
        break;
    }
    return true;
}

// The word typed letter by letter; the first key that does not continue it
// ends the gate.
bool type_word(const gate_box& box, const std::string& word) {
    box.say(N_("TYPE THE GROWN-UPS' WORD"));
    box.stars(0);
    for (size_t typed = 0; typed < word.size();) {
        const int key = read_key();
        if (std::toupper(key) != static_cast<unsigned char>(word[typed])) {
            cancelled_by(key);
            return false;
        }
        box.stars(static_cast<int>(++typed));
    }
    return true;
}

}  // namespace

std::string gate_word_from(const char* typed) {
    std::string word;
    for (const char* p = typed; p != nullptr && *p != '\0' && word.size() < GATE_WORD_MAX; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return word;
}

adult_gate read_adult_gate(const std::string& dir) {
    adult_gate gate;
    std::vector<char> bytes;
    std::string why;
    const std::string path = (dir.empty() ? std::string(".") : dir) + "/" + ADULT_GATE_FILE;
    if (!read_input_file(path, gate_file_limit, &bytes, &why)) return gate;
    std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> words;
    std::string w;
    for (char c : text + " ") {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!w.empty()) words.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    if (words.size() == 1 && words[0] == "hold") {
        gate.kind = gate_kind::hold_nine;
    } else if (words.size() == 2 && words[0] == "word") {
        gate.word = gate_word_from(words[1].c_str());
        if (!gate.word.empty() && gate.word == words[1])
            gate.kind = gate_kind::word;
        else
            gate.word.clear();
    }
    return gate;
}

std::string adult_gate_text(const adult_gate& gate) {
    switch (gate.kind) {
    case gate_kind::hold_nine: return "hold\n";
    case gate_kind::word: return "word " + gate.word + "\n";
    case gate_kind::none: break;
    }
    return "none\n";
}

bool store_adult_gate(const adult_gate& gate, std::string* why) {
    return write_number_file(options().data_dir, ADULT_GATE_FILE, adult_gate_text(gate).c_str(), why);
}

bool pass_adult_gate(int* next_key) {
    *next_key = -1;
    const adult_gate gate = read_adult_gate(options().data_dir);
    if (gate.kind == gate_kind::none) return true;
    const gate_box box;
    return gate.kind == gate_kind::hold_nine ? hold_nine(box, next_key) : type_word(box, gate.word);
}
