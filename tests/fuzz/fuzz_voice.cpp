// The voice decoder as the program uses it: a file that passes the playback
// rules, made at the output's rate a piece at a time, and listed as the
// voxamelo-voc tool does. Whatever the bytes, the sound stays within its
// limits, and the sanitizers see every read.
#include <vector>

#include "fuzz_target.h"
#include "speech/voc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (voc_check_header(data, size) != voc_check::ok)
        return 0;
    voc_stream stream(data, size, 48000);
    FUZZ_REQUIRE(stream.rate() <= 48000);
    FUZZ_REQUIRE(stream.channels() == 1 || stream.channels() == 2);
    const auto channels = static_cast<size_t>(stream.channels());
    std::vector<int16_t> piece;
    size_t frames = 0;
    for (bool more = true; more;) {
        piece.clear();
        more = stream.read(piece, 12000);
        FUZZ_REQUIRE(piece.size() % channels == 0);
        FUZZ_REQUIRE(piece.size() / channels <= 12000 + 17000);   // about what was asked for
        frames += piece.size() / channels;
    }
    if (stream.rate() > 0)
        FUZZ_REQUIRE(frames <= static_cast<size_t>(voc_sound_limit_seconds * stream.rate()));
    else
        FUZZ_REQUIRE(frames == 0);

    // Whole and listed, as voxamelo-voc does, at a low ceiling to keep the
    // fuzzer quick: the same code, less sound.
    std::vector<voc_block> blocks;
    const voc_sound whole = voc_decode(data, size, &blocks, 8000);
    FUZZ_REQUIRE(whole.rate <= 8000);
    FUZZ_REQUIRE(whole.seconds() <= voc_sound_limit_seconds + 0.001);
    for (size_t i = 1; i < blocks.size(); ++i)
        FUZZ_REQUIRE(blocks[i].offset > blocks[i - 1].offset && blocks[i].offset < size);
    return 0;
}
