#pragma once
#include <cstdint>
#include <vector>

void detect_sound_board();
void play_voice(const char* name);  // synchronous; keys typed meanwhile stay queued
// As play_voice, but a waiting key cuts the voice off (or keeps it from
// starting) and stays queued; true when that happened.
bool play_voice_until_key(const char* name);
int sound_shutdown();

// Where the first vowel of a voice file starts, in ms from the file's start
// (vowel_onset.h); -1 for a file with no sound.
int voice_vowel_onset_ms(const std::vector<uint8_t>& file);
