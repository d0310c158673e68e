// The WAV reader of voxamelo-voc encode: any bytes are read or refused with
// a reason, never read past.
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "speech/voc_wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    wav_audio wav;
    std::string error;
    if (!wav_read(bytes, wav, error)) {
        FUZZ_REQUIRE(!error.empty());
        return 0;
    }
    FUZZ_REQUIRE(wav.channels >= 1);
    FUZZ_REQUIRE(wav.samples.size() % static_cast<size_t>(wav.channels) == 0);
    FUZZ_REQUIRE(wav.samples.size() <= size);  // never more samples than bytes
    return 0;
}
