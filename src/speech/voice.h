#pragma once
#include <cstdint>
#include <vector>

void detect_sound_board();
void play_voice(const char* name);  // synchronous; keys typed meanwhile stay queued
// As play_voice, but a waiting key cuts the voice off (or keeps it from
// starting) and stays queued; true when that happened.
bool play_voice_until_key(const char* name);
int sound_shutdown();

// Where the first vowel of a voice file starts, in ms from the file's start:
// the first 10 ms whose level comes within 9 dB of the loudest 10 ms of the
// file (the vowels carry a word's loudness). -1 for a file with no sound.
int voice_vowel_onset_ms(const std::vector<uint8_t>& file);
// The vowel onset of a voice of the installed pack; false when the voice is
// a parent's own recording (or cannot be read), which keeps its own timing.
bool pack_voice_onset_ms(const char* name, int& onset_ms);
