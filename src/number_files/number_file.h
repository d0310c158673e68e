// Reading the number files that the adult control screen writes: the phone
// screens and the adult page show what they hold.
#pragma once
#include <string>

constexpr int PHONE_WORD_SIZE = 16;  // a slot: up to 15 characters and the NUL

// A number file ("phone.no", "emergency.no") in the data directory.
std::string number_file_path(const char* name);
std::string phone_file_path();

// Reads the first two words (runs of non-blank bytes) of the file into the
// slots, read-only. A word longer than its slot keeps its first 15 characters;
// a read that finds no word leaves its slot as it was. Only the first 64 KiB
// are looked at. False when the file cannot be opened (or is no plain file).
bool read_phone_words(const std::string& path, char words[2][PHONE_WORD_SIZE]);

// The number a file keeps: its first word, at most 15 characters; empty
// when it has none or cannot be read.
std::string read_kept_number(const char* name);
