// The number song's beat: where each number goes so that its vowel (what a
// child claps to) falls on a tick, and the tick itself, a light one under
// the voice. The same for the shipped voices and a parent's own, whatever
// their lengths.
#pragma once
#include <cstddef>
#include <vector>

// 100 beats a minute, as children's counting songs go; a number on every
// other beat.
inline constexpr double song_beat_ms = 600;
inline constexpr int beats_a_number = 2;
// After the chart is up: room for the first word's consonants.
inline constexpr double song_first_beat_ms = 300;
// How far the tick stands under the voice, by the measure of song_level.
inline constexpr double tick_under_voice_db = 12;

// A word as the beat sees it, in ms from its file's start: its vowel's
// onset and the part of it that sounds. sounds is false for a word with
// nothing to hear.
struct song_word_times {
    double vowel_ms = 0, sound_from_ms = 0, sound_to_ms = 0;
    bool sounds = false;
};

struct song_plan {
    double first_beat_ms = song_first_beat_ms;  // from the song's start
    std::vector<int> beat;                      // each word's beat, its vowel on it
    int beats = 0;                              // a tick on each of beats 0 .. beats - 1

    double beat_ms(int b) const { return first_beat_ms + b * song_beat_ms; }
};

// A number on every other beat; a word too long for its place (only a
// parent's own recording is) moves the rest on by whole numbers, so the
// sounds never overlap and every vowel stays on a number's beat.
song_plan plan_song(const std::vector<song_word_times>& words);

// The tick at rate Hz: a short bell-like ping, higher on the numbers' beats,
// its level 1 by song_level.
std::vector<float> song_tick(double rate, bool numbers_beat);

// How loud a sound is heard: its loudest 25 ms (a vowel's, a whole tick's),
// weighted as loudness meters weigh (the high shelf and low cut of
// ITU-R BS.1770), as an RMS of full scale 1.
double song_level(const float* samples, size_t count, double rate);
