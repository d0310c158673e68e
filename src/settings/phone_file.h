// The number files "phone.no" and "emergency.no": each holds a number as the
// grown-up typed it (blanks between its groups kept as '-'), with no line
// end. The screens show its first word.
#pragma once
#include <string>

// Replaces dir/name with text, atomically: a new file is written beside it,
// flushed to disk and renamed over the old one, so a reader sees either the
// old number or the new one whole. Creates the file when it is missing. An
// empty text leaves everything as it was. Returns false (and touches nothing)
// when the file cannot be written: an unwritable directory or file, or the
// name taken by something that is not a file; *why (when given) then says
// why, as the system does ("Permission denied").
bool write_number_file(const std::string& dir, const char* name, const char* text, std::string* why = nullptr);

// write_number_file in the data directory.
bool store_number(const char* name, const char* text, std::string* why = nullptr);

// A number as it is kept, from what was typed: leading and trailing blanks
// dropped, each run of blanks (with any dashes beside them) between its
// groups one '-', so that "0161 496 0000" is kept as "0161-496-0000".
std::string number_as_kept(const char* typed);

// Removes what writes killed half way left in dir: our temporaries beside
// the number files ("phone.no." or "emergency.no." and six letters or
// digits), regular files of our own that no write is making now. Called once
// at start-up.
void remove_stale_number_temporaries(const std::string& dir);
