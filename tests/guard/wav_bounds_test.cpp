// A WAV file's chunk lengths held to the bytes the file really has.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "guard/wav_bounds.h"

namespace {

// The number as four bytes, lowest first, whatever the machine's own order: 36 gives 24 00 00 00
// in hex.
std::string le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

// The RIFF length is passed in rather than worked out, so a case can make it lie. A true one
// counts all that follows it: "WAVE" (4), fmt (24) and a data header (8) make 36, plus the sound
// bytes.
std::string wav(uint32_t riff, const std::string& chunks) { return "RIFF" + le32(riff) + "WAVE" + chunks; }

// The explicit 16 is needed because the bytes hold zeros, and the first would end a plain C
// string.
const std::string fmt =
    "fmt " + le32(16) + std::string("\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00", 16);

std::string bounded(const std::string& bytes) {
    const std::vector<char> out = wav_within_size(bytes.data(), bytes.size());
    return std::string(out.begin(), out.end());
}

}  // namespace

TEST(WavBounds, LengthsThatClaimMoreThanTheFileAreCutToIt) {
    struct wav_case {
        const char* what;
        std::string in, out;
    };
    // Results are compared byte for byte, so both the chunk's and the RIFF length must be put
    // right. In the last case the odd chunk takes 8 + 1 + 1 pad = 10 bytes and the cut data chunk
    // 8 + 2 = 10, which with "WAVE" gives 24.
    const wav_case cases[] = {
        {"a whole file stays as it is", wav(36 + 4, fmt + "data" + le32(4) + "abcd"),
         wav(36 + 4, fmt + "data" + le32(4) + "abcd")},
        {"sound data that claims 4 GiB", wav(0xFFFFFFFF, fmt + "data" + le32(0xFFFFFFFF) + "abcd"),
         wav(36 + 4, fmt + "data" + le32(4) + "abcd")},
        {"a RIFF length beyond the end", wav(1000, fmt + "data" + le32(2) + "ab"),
         wav(36 + 2, fmt + "data" + le32(2) + "ab")},
        {"a chunk header torn off", wav(40, fmt + "data" + le32(0) + "LIS"), wav(36, fmt + "data" + le32(0))},
        {"no RIFF header, and sound data that claims 1.2 GB", "WAVE" + fmt + "data" + le32(0x49520960) + "abcd",
         wav(36 + 4, fmt + "data" + le32(4) + "abcd")},
        {"an odd chunk keeps its pad byte",
         wav(0, "odd " + le32(1) + "x" + std::string(1, '\0') + "data" + le32(9) + "ab"),
         wav(4 + 10 + 10, "odd " + le32(1) + "x" + std::string(1, '\0') + "data" + le32(2) + "ab")},
    };
    for (const wav_case& c : cases) EXPECT_EQ(bounded(c.in), c.out) << c.what;
}

TEST(WavBounds, WhatIsNoWavFileComesBackAsItIs) {
    for (const std::string& bytes : {std::string(), std::string("RIFF"), std::string("RIFX\x08\0\0\0WAVEdata", 16),
                                     std::string("not a sound file at all")})
        EXPECT_EQ(bounded(bytes), bytes);
}
