#include "settings/adult_gate.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "guard/input_file.h"
#include "language/language.h"
#include "platform/console/console.h"
#include "platform/input/keys.h"
#include "platform/run/options.h"
#include "platform/surface/gfx.h"
#include "settings/phone_file.h"
#include "settings/word_hash.h"
#include "state/program_state.h"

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

// The word typed letter by letter, a star each; it opens once what was typed
// is the word. A key that is no letter or digit cancels, as does a word
// longer than any lock's. (The file keeps only the word's hash, so a wrong
// letter cannot be told before the end.)
bool type_word(const gate_box& box, const adult_gate& gate) {
    box.say(N_("TYPE THE GROWN-UPS' WORD"));
    box.stars(0);
    std::string typed;
    while (typed.size() < GATE_WORD_MAX) {
        const int key = read_key();
        if (key <= 0 || key > 127 || !std::isalnum(key)) {
            cancelled_by(key);
            return false;
        }
        typed += static_cast<char>(std::toupper(key));
        box.stars(static_cast<int>(typed.size()));
        if (gate_word_matches(gate, typed)) return true;
    }
    return false;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool all_alnum(const std::string& text) {
    return !text.empty() && text.size() <= GATE_WORD_MAX &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// The lock a file's words name, the keywords in any case; false when they
// name none.
bool parse_gate(const std::vector<std::string>& words, adult_gate* gate) {
    if (words.empty()) return false;
    const std::string key = lower(words[0]);
    if (words.size() == 1 && key == "none") return gate->kind = gate_kind::none, true;
    if (words.size() == 1 && key == "hold") return gate->kind = gate_kind::hold_nine, true;
    if (words.size() == 2 && key == "word" && all_alnum(words[1])) {
        gate->kind = gate_kind::word;
        gate->word = gate_word_from(words[1].c_str());
        return true;
    }
    if (words.size() == 5 && key == "hashed-word" && words[1] == "pbkdf2-sha256") {
        const std::string& rounds = words[2];
        if (rounds.empty() || rounds.size() > 7 || rounds.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const int n = std::stoi(rounds);
        if (n < 1 || from_hex(words[3]).empty() || from_hex(words[4]).size() != 32) return false;
        gate->kind = gate_kind::word;
        gate->rounds = n;
        gate->salt = lower(words[3]);
        gate->hash = lower(words[4]);
        return true;
    }
    return false;
}

// The lock's file could not be used: the lock is the hold, and standard
// error says why, once for each reason in a run.
void report_problem(const adult_gate& gate, const std::string& path) {
    static std::string said;
    const std::string line = path + ": " + gate.problem + "; the lock is: hold 9 for 3 seconds";
    if (line == said) return;
    said = line;
    console_report(line.c_str());
}

}  // namespace

std::string gate_word_from(const char* typed) {
    std::string word;
    for (const char* p = typed; p != nullptr && *p != '\0' && word.size() < GATE_WORD_MAX; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return word;
}

bool gate_word_has_letter(const std::string& word) {
    return std::any_of(word.begin(), word.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

bool gate_word_matches(const adult_gate& gate, const std::string& typed) {
    if (gate.kind != gate_kind::word) return false;
    if (gate.hash.empty()) return !gate.word.empty() && typed == gate.word;
    return to_hex(pbkdf2_sha256(typed, from_hex(gate.salt), gate.rounds)) == gate.hash;
}

namespace {
std::string gate_path(const std::string& dir) { return (dir.empty() ? std::string(".") : dir) + "/" + ADULT_GATE_FILE; }
}  // namespace

adult_gate read_adult_gate(const std::string& dir) {
    adult_gate gate;
    const std::string path = gate_path(dir);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 && errno == ENOENT) return gate;  // no lock chosen
    std::vector<char> bytes;
    std::string why;
    if (!read_input_file(path, gate_file_limit, &bytes, &why)) {
        gate.kind = gate_kind::hold_nine;
        gate.problem = "cannot be read (" + why + ")";
        return gate;
    }
    std::string text(bytes.begin(), bytes.end());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // an editor's byte order mark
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
    if (!parse_gate(words, &gate)) {
        gate = adult_gate{};
        gate.kind = gate_kind::hold_nine;
        gate.problem = text.find_first_not_of(" \t\r\n") == std::string::npos ? "is empty, not a lock"
                                                                              : "is not a lock this program knows";
    }
    return gate;
}

std::string adult_gate_text(const adult_gate& gate) {
    switch (gate.kind) {
    case gate_kind::hold_nine: return "hold\n";
    case gate_kind::word: {
        if (!gate.hash.empty())
            return "hashed-word pbkdf2-sha256 " + std::to_string(gate.rounds) + " " + gate.salt + " " + gate.hash +
                   "\n";
        const std::vector<uint8_t> salt = fresh_salt();
        return "hashed-word pbkdf2-sha256 " + std::to_string(WORD_HASH_ROUNDS) + " " + to_hex(salt) + " " +
               to_hex(pbkdf2_sha256(gate.word, salt, WORD_HASH_ROUNDS)) + "\n";
    }
    case gate_kind::none: break;
    }
    return "none\n";
}

bool store_adult_gate(const adult_gate& gate, std::string* why) {
    if (!write_number_file(options().data_dir, ADULT_GATE_FILE, adult_gate_text(gate).c_str(), why)) return false;
    chmod(gate_path(options().data_dir).c_str(), 0600);  // the lock is the grown-ups' alone
    return true;
}

bool pass_adult_gate(int* next_key) {
    *next_key = -1;
    const adult_gate gate = read_adult_gate(options().data_dir);
    if (!gate.problem.empty()) report_problem(gate, gate_path(options().data_dir));
    if (gate.kind == gate_kind::none) return true;
    if (gate.kind == gate_kind::word && gate.hash.empty()) {
        // An older file kept the word in clear: from now on only its hash.
        std::string why;
        if (!store_adult_gate(gate, &why))
            console_report(("cannot write " + gate_path(options().data_dir) + ": " + why).c_str());
    }
    const gate_box box;
    return gate.kind == gate_kind::hold_nine ? hold_nine(box, next_key) : type_word(box, gate);
}
