// Reading the number files that the adult control screen writes.
#pragma once
#include <string>

constexpr int PHONE_WORD_SIZE = 10;  // a slot: up to 9 characters and the NUL

// A number file ("phone.no", "emergency.no") in the data directory.
std::string number_file_path(const char* name);
std::string phone_file_path();

// Reads the first two words (runs of non-blank bytes) of the file into the
// slots, read-only. A word longer than its slot keeps its first 9 characters;
// a read that finds no word leaves its slot as it was. Only the first 64 KiB
// are looked at. False when the file cannot be opened (or is no plain file).
bool read_phone_words(const std::string& path, char words[2][PHONE_WORD_SIZE]);
