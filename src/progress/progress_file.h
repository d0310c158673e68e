// progress.csv in a data directory: answers appended a whole line at a time,
// the oldest dropped once the file holds PROGRESS_LIMIT of them; and
// progress.off beside it, there while recording is switched off.
#pragma once
#include <string>
#include <vector>

#include "progress/answer_line.h"

constexpr const char* PROGRESS_FILE = "progress.csv";
constexpr const char* PROGRESS_OFF_FILE = "progress.off";
// The answers the file keeps. Past it the oldest PROGRESS_DROP go at once, so
// the file is rewritten once in a thousand answers, never at every one.
constexpr long PROGRESS_LIMIT = 10000;
constexpr long PROGRESS_DROP = 1000;
// A reader looks at no more than this of a file's end.
constexpr long PROGRESS_READ_LIMIT = 4L << 20;

// One data directory's record, as its writer knows it.
struct progress_log {
    std::string dir;                   // empty: the current directory
    std::string file = PROGRESS_FILE;  // the record's name in dir: one a child
    long lines = -1;                   // answer lines in the file; -1 until the first append looks
    std::string problem;               // why the last append or change failed ("" when it worked)
};

// Appends one answer: the header first when the file is new, and the line
// in one write() on an O_APPEND descriptor, so a kill leaves it whole or
// absent; a write cut short (a full disk) is cut off again. The first append
// of a run also cuts a torn last line a crash left and removes a rewrite's
// leftover temporaries. When the file already holds PROGRESS_LIMIT answers it
// is rewritten without the oldest PROGRESS_DROP, whole, by rename. False (and
// log.problem says why) when the answer could not be kept.
bool progress_append(progress_log& log, const answer& a);

// Every whole answer line of the file, oldest first; the header, a torn last
// line and lines that are no answer are left out. Empty when there is no file.
std::vector<answer> progress_read(const std::string& dir, const std::string& file = PROGRESS_FILE);

// Removes the record. True when it is gone (or was never there).
bool progress_erase(progress_log& log);

// Whether recording is on: progress.off is not there.
bool progress_recording_on(const std::string& dir);
// Switches recording on (removes progress.off) or off (writes it, atomically).
bool progress_set_recording(progress_log& log, bool on);

// Replaces path with text whole: a temporary beside it, flushed, renamed over
// it, and the folder flushed so the rename survives a power cut. False (and
// *problem says why) when it could not.
bool replace_file(const std::string& path, const std::string& text, std::string* problem);

// dir/name, as shown to a parent.
std::string progress_path(const std::string& dir, const char* name);
