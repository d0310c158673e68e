// Every voice the program plays, from voice_words.tsv beside this file: the
// file name as the program asks for it (the exact spelling and case traces
// show), what it says in the shipped pack, where it is played, and the group
// a parent finds it under in the voice studio. Code names a voice through the
// constants in namespace voices, never by a string of its own.
#pragma once
#include <string_view>

struct voice_word {
    const char* name;
    const char* words;      // in the shipped English pack; a pack says its own in its phrases.tsv
    const char* played_by;  // the sources that play it, as folder/file, comma-separated
    const char* group;
};

#include "speech/voice_words_table.h"  // made by the build: voice_words[] and namespace voices

// The entry for name exactly as spelt, or nullptr.
const voice_word* find_voice_word(std::string_view name);
