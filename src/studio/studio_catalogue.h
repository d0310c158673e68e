// Every voice file the program plays, grouped as the child hears them, with
// the words each one says.
#pragma once
#include <string>
#include <vector>

struct studio_group {
    const char* title;
    std::vector<const char*> names;  // each voice stands in the first group that plays it
};

const std::vector<studio_group>& studio_groups();

// The words a voice of the table says in the pack in use, as its phrases.tsv
// has them (in its language), else as the table has them; empty for a name
// the table does not hold.
std::string studio_words(const std::string& name);
