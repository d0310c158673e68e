// The telephone number file "phone.no": the number as the grown-up typed it,
// with no line end. The phone screen shows its first word.
#pragma once
#include <string>

// Replaces dir/phone.no with text, atomically: a new file is written beside
// it, flushed to disk and renamed over the old one, so a reader sees either
// the old number or the new one whole. Creates the file when it is missing.
// An empty text leaves everything as it was. Returns false (and touches
// nothing) when the file cannot be written: an unwritable directory or file,
// or the name taken by something that is not a file.
bool write_phone_file(const std::string& dir, const char* text);

// Removes what writes killed half way left in dir: our temporaries beside
// phone.no ("phone.no." and six letters or digits), regular files of our
// own that no write is making now. Called once at start-up.
void remove_stale_phone_temporaries(const std::string& dir);

// write_phone_file in the data directory; a failure is reported on standard
// output and the program goes on.
void store_phone_number(const char* text);
