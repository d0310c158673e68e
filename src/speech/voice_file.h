// Finding and loading one voice file by name, under the rules a file must pass
// before it is played.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class voice_load_result {
    loaded,
    missing,   // not found, not openable, or empty: the caller reports it
    rejected,  // too long, too short, a bad validity word or a short read: not played
};
// A file that is there but cannot be played, a parent's or the pack's, is
// named on standard error with what is wrong with it, once a run.
// Of the directories, the last is the shipped pack. A file of the others (a
// parent's own) that cannot be played, whatever is wrong with it, gives way
// to the next one's, and is named on standard error with what is wrong with
// it, once a run; the result is then that of the file played, or of the
// parent's when there is none.

// The file for name in the first directory that holds it, the exact name
// before one that differs in letter case; empty when there is none. A name
// that could reach outside the directories (a '/', "..") is never found.
std::string voice_find(const std::string& name, const std::vector<std::string>& dirs);

voice_load_result voice_load(const std::string& name, const std::vector<std::string>& dirs,
                             std::vector<uint8_t>& bytes);
