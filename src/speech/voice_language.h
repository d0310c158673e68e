// A language's pack that lacks a voice: the English one plays, and standard
// error says so, once a run for each name.
#pragma once
#include <string>
#include <vector>

// dirs as voice_search_dirs gives them for a language other than English
// (its folders, then the English pack's last).
void note_english_stand_in(const std::string& name, const std::vector<std::string>& dirs);
