// The number song made as one sound before it plays: every number's word
// placed by its vowel on its beat and the ticks under them, to the sample,
// so that what is heard keeps the beat however busy the machine is.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "activities/number_song_beat.h"
#include "speech/voice_file.h"

struct song_word {
    std::string name;
    voice_load_result loaded = voice_load_result::missing;
    std::vector<float> samples;  // mono, at the song's rate
    song_word_times times;
};

// The word for a voice name as a run would play it (a parent's own
// recording before the pack's), made at rate Hz.
song_word load_song_word(const char* name, double rate);
// The same from a file's bytes.
song_word song_word_from_file(const std::vector<uint8_t>& bytes, double rate);

struct song_sound {
    double rate = 0;
    std::vector<int16_t> samples;  // mono
    double tick_gain = 0;          // of song_tick's ticks, as they are mixed in
    // Where each word sounds, in ms from the song's start (a word with
    // nothing to hear: both at its beat).
    std::vector<double> from_ms, to_ms;
};

song_sound mix_song(const std::vector<song_word>& words, const song_plan& plan, double rate);
