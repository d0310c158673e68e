// The children who play, each with a record of its own in the data
// directory: the unnamed child (as before names were kept) in progress.csv,
// a named one in progress-NAME.csv. The names a parent typed are kept in
// children, a name a line; child.playing holds the one playing now.
#pragma once
#include <string>
#include <vector>

constexpr const char* CHILDREN_FILE = "children";
constexpr const char* CHILD_PLAYING_FILE = "child.playing";

// The record's file name of a child ("" is the unnamed child).
std::string record_file_of(const std::string& child);

// The names kept in dir: those typed, and those whose record is there;
// in the order typed, then by name.
std::vector<std::string> kept_children(const std::string& dir);

// Who is playing in this run: --child, else the one chosen on the adult
// page; "" for the unnamed child.
const std::string& child_playing();

// The child chosen on the adult page: kept as the one playing (and its
// name among the names). name is "" (the unnamed child) or passes
// child_name_ok; a name kept in another case is that child. False (and
// *problem says why) when it could not be kept: it holds for this run.
bool choose_child(const std::string& name, std::string* problem);
