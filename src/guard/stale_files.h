// What writes killed half way leave behind: temporaries beside the files
// they were to replace.
#pragma once
#include <string>

// The name a temporary of the form mkstemp makes (NAME.XXXXXX: a dot and six
// letters or digits) was made for: NAME; empty when it is no such name.
std::string temporary_for(const std::string& name);

// Removes the entries of dir for which ours(name) says yes that are regular
// files of this user untouched for two seconds: a younger one may belong to
// a write still under way (another program's, or this one's).
void remove_stale_files(const std::string& dir, bool (*ours)(const std::string& name));
