// WAV files for the voice tool: reading what recorders write, writing 16-bit PCM.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct wav_audio {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, full scale is 1.0
};

// 8-bit unsigned, 16-, 24- and 32-bit signed PCM and 32- or 64-bit float,
// plain or in the extensible layout, any number of channels. False with the
// reason in error when the bytes are not such a file.
bool wav_read(const std::vector<uint8_t>& bytes, wav_audio& out, std::string& error);

std::vector<uint8_t> wav_write16(const int16_t* samples, size_t frames, int channels, int rate);
