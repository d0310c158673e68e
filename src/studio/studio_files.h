// A parent's own voices: files in the data directory under the voices' own
// names, which the program plays in place of the shipped ones; those for a
// pack other than the default one in the data directory's voices/NAME.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class voice_source {
    shipped,     // the pack's file plays
    own,         // the parent's file plays
    own_broken,  // the parent's file is there but cannot be played: the shipped voice plays instead
    missing,     // in neither place
};

// Where the parent's recordings for the pack in use are kept: the data
// directory (options().data_dir, or the current directory) for the default
// pack, its voices/NAME for the pack NAME.
std::string studio_data_dir();
// True when that folder is the voice pack itself: nothing may be written or
// removed there, or the shipped voices would be lost.
bool studio_dir_is_pack();

voice_source studio_voice_source(const std::string& name);

// Writes bytes as the voice's file, whole or not at all: a temporary file
// beside it, flushed to disk, then renamed over it. False with the reason.
bool save_own_voice(const std::string& name, const std::vector<uint8_t>& bytes, std::string* error);
// Removes the parent's file (any letter case of the name), so that the
// shipped voice plays again. False with the reason.
bool remove_own_voice(const std::string& name, std::string* error);

// Removes what saves killed half way left in dir: the hidden temporaries
// (".NAME.voc.XXXXXX") no save is making now. Never in the voice pack.
// Called once at start-up.
void remove_stale_voice_temporaries(const std::string& dir);
