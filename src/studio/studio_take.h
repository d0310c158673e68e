// Turning what the microphone heard into a voice file's sound: the rate of
// the voice pack, silence cut from both ends, one loudness for every voice.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int studio_voice_rate = 22050;
inline constexpr int studio_longest_take_seconds = 10;

struct studio_take {
    std::vector<int16_t> samples;  // mono at studio_voice_rate, ready to keep
    bool heard = false;            // false: nothing but silence or noise came in
    bool clipped = false;          // the microphone was overdriven in places
};

// raw: mono samples at rate, as recorded.
studio_take finish_take(const std::vector<int16_t>& raw, int rate);

// How loud the last samples are, for the level meter: 0 (-60 dBFS or less)
// to 1 (full scale), by their peak.
double meter_level(const int16_t* samples, size_t count);
