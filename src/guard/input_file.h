// Files the program is told to read from the command line (a key script, a
// WAV standing in for the microphone): regular files only, and no larger than
// their use can need, so that a FIFO cannot block the program and /dev/zero
// cannot fill its memory.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

inline constexpr size_t key_script_limit = size_t{1} << 20;  // far beyond any script
// A minute (what the file microphone plays) of 48 kHz stereo in 32-bit
// floats, and room to spare.
inline constexpr size_t capture_file_limit = size_t{32} << 20;

// Reads path whole into bytes (or, with bytes null, only checks it); false
// with the reason in problem (a phrase naming the file) when it is missing,
// not a regular file, or over limit bytes.
bool read_input_file(const std::string& path, size_t limit, std::vector<char>* bytes, std::string* problem);
