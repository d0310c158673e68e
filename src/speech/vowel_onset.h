// Where a spoken word's first vowel starts: the moment a child claps to when
// counting along. Found in the voiced low band, so that the hiss of an "s",
// the burst of a "t" or the hum of an "n" before the vowel is not taken for it.
#pragma once
#include <cstdint>
#include <vector>

// samples: interleaved when channels is 2. In ms from the first sample; -1
// when there is no sound at all.
double vowel_onset_ms(const std::vector<int16_t>& samples, int channels, double rate);
