// The adult gate: an optional lock in front of the adult control screen, so
// that a child banging the keyboard in the menu does not reach it by chance.
// Off unless a grown-up chose one; kept in the data directory's "adult.gate".
#pragma once
#include <string>

enum class gate_kind { none, hold_nine, word };

struct adult_gate {
    gate_kind kind = gate_kind::none;
    // For gate_kind::word: the word itself (letters and digits, upper case)
    // when it was just chosen or read from a file that kept it in clear...
    std::string word;
    // ...or, as the file keeps it now, its salted hash (hex) and the rounds.
    std::string salt, hash;
    int rounds = 0;
    // Why a file that is there was not understood or not read; such a file
    // keeps the hold-9 lock (a lock never opens by a fault).
    std::string problem;
};

constexpr const char* ADULT_GATE_FILE = "adult.gate";
constexpr int GATE_HOLD_MS = 3000;          // how long 9 is held
constexpr int GATE_FIRST_REPEAT_MS = 1000;  // a held key repeats within this...
constexpr int GATE_REPEAT_GAP_MS = 200;     // ...and then at least five times a second
constexpr int GATE_WORD_MAX = 19;

// The gate as the file says; none when there is no file, hold_nine (with
// the problem) when it cannot be read or is not one this program writes.
adult_gate read_adult_gate(const std::string& dir);
// The file's text for a gate ("hold", "none", or "hashed-word" with the
// hash, salt and rounds: a word in clear is hashed with a fresh salt).
std::string adult_gate_text(const adult_gate& gate);
// Whether typed (upper case) is the gate's word.
bool gate_word_matches(const adult_gate& gate, const std::string& typed);
// Keeps the gate in the data directory; false with the reason in *why.
bool store_adult_gate(const adult_gate& gate, std::string* why);
// A typed word as the gate keeps it: its letters and digits, upper case, at
// most GATE_WORD_MAX; empty when it has none. A word chosen now must have a
// letter (gate_word_has_letter): digits alone are what a child bangs.
std::string gate_word_from(const char* typed);
bool gate_word_has_letter(const std::string& word);

// Asks for the gate kept in the data directory, in a box over the menu.
// True when it was passed (at once when there is none); *next_key is then a
// key read after the gate that belongs to the next screen, or -1. False
// when another key cancelled it; an Esc that cancelled it is left in
// menu_key, so that the menu asks its exit question.
bool pass_adult_gate(int* next_key);
