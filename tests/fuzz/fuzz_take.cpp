// The voice studio's take: whatever the microphone (or a WAV standing in for
// it) gave, at whatever rate, it is cut and evened out into a voice no
// longer than what came in and never louder than the peak it is held to.
#include <cmath>
#include <cstring>
#include <vector>

#include "fuzz_target.h"
#include "studio/studio_take.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // Any rate a WAV file can name, up to 384 kHz; a take lasts as long as
    // the studio records at most.
    const int rate = 1 + static_cast<int>((data[0] | data[1] << 8 | data[2] << 16) % 384000);
    std::vector<int16_t> raw((size - 3) / 2);
    if (!raw.empty()) std::memcpy(raw.data(), data + 3, raw.size() * 2);
    const auto longest = static_cast<size_t>(studio_longest_take_seconds) * static_cast<size_t>(rate);
    if (raw.size() > longest) raw.resize(longest);
    const studio_take take = finish_take(raw, rate);
    FUZZ_REQUIRE(take.heard == !take.samples.empty());
    const double heard_seconds = static_cast<double>(take.samples.size()) / studio_voice_rate;
    FUZZ_REQUIRE(heard_seconds <= static_cast<double>(raw.size()) / rate + 0.2);
    for (int16_t v : take.samples)
        FUZZ_REQUIRE(std::abs(static_cast<int>(v)) <= 29200);  // -1 dBFS and a little rounding
    return 0;
}
