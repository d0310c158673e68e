// A WAV file's own lengths held to what the file holds.
#pragma once
#include <cstddef>
#include <vector>

// A copy of a RIFF WAVE file whose chunk lengths (and the RIFF length) claim
// no more than the bytes that follow them, cut to what is there; a header
// torn in the middle is left out; a file that starts at "WAVE", with no RIFF
// header, gets one. A reader that allocates what a chunk claims (SDL does,
// for the sound data) then asks for no more than the file's size. Bytes
// that are no WAVE file come back as they are, for the reader to refuse.
std::vector<char> wav_within_size(const char* data, size_t size);
