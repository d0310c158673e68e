// The WAV file that stands in for the studio's microphone (--capture): any
// bytes are read or refused with a reason, never read past, and what is read
// never costs more memory than the file's size can need.
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "platform/audio/audio_capture_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<char> bytes(data, data + size);
    std::vector<int16_t> samples;
    int rate = 0;
    std::string problem;
    if (!decode_capture_wav(bytes, "input.wav", &samples, &rate, &problem)) {
        FUZZ_REQUIRE(!problem.empty());
        return 0;
    }
    FUZZ_REQUIRE(rate > 0);
    // Mono 16-bit from at least 8 bits a sample (or 4 for ADPCM), a minute at most.
    FUZZ_REQUIRE(samples.size() <= 2 * size);
    FUZZ_REQUIRE(samples.size() <= static_cast<size_t>(rate) * 60 + 1);
    return 0;
}
