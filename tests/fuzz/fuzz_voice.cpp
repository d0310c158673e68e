// The voice decoder as the program uses it: a file that passes the playback
// rules, made at the output's rate a piece at a time (as a long voice is),
// and whole and listed as the voxamelo-voc tool does. Whatever the bytes, the
// sound stays within its limits, and the sanitizers see every read. The
// output's rate is a low one, to keep the fuzzer quick: the same code, less
// sound. What a file costs at 48 kHz is bench_voice_cost's to measure.
#include <vector>

#include "fuzz_target.h"
#include "speech/voc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (voc_check_header(data, size) != voc_check::ok) return 0;
    constexpr double output_rate = 2000;
    voc_stream stream(data, size, output_rate, nullptr, size % 2 == 1);  // either way a voice is made
    FUZZ_REQUIRE(stream.rate() <= output_rate);
    FUZZ_REQUIRE(stream.channels() == 1 || stream.channels() == 2);
    const auto channels = static_cast<size_t>(stream.channels());
    std::vector<int16_t> piece;
    size_t frames = 0;
    for (bool more = true; more;) {
        piece.clear();
        more = stream.read(piece, 500);
        FUZZ_REQUIRE(piece.size() % channels == 0);
        FUZZ_REQUIRE(piece.size() / channels <= 500 + 17000);  // about what was asked for
        frames += piece.size() / channels;
    }
    if (stream.rate() > 0)
        FUZZ_REQUIRE(frames <= static_cast<size_t>(voc_sound_limit_seconds * stream.rate()));
    else
        FUZZ_REQUIRE(frames == 0);

    std::vector<voc_block> blocks;
    const voc_sound whole = voc_decode(data, size, &blocks, output_rate);
    FUZZ_REQUIRE(whole.rate <= output_rate);
    FUZZ_REQUIRE(whole.seconds() <= voc_sound_limit_seconds + 0.001);
    if (size % 2 == 0) FUZZ_REQUIRE(whole.samples.size() == frames * channels);
    for (size_t i = 1; i < blocks.size(); ++i)
        FUZZ_REQUIRE(blocks[i].offset > blocks[i - 1].offset && blocks[i].offset < size);
    return 0;
}
