// The voice file decoder against small files built byte by byte: each block
// type and codec, the header's acceptance rules, and malformed files, which
// must end the sound where they go wrong and never read outside the buffer.
#include <gtest/gtest.h>

#include <random>

#include "speech/voc.h"
#include "voc_builder.h"

namespace {

voc_sound decode(const voc_builder& b) { return voc_decode(b.bytes.data(), b.bytes.size()); }

std::vector<int16_t> pcm8_expected(const std::vector<uint8_t>& data) {
    std::vector<int16_t> out;
    for (uint8_t v : data) out.push_back(static_cast<int16_t>((v - 128) * 256));
    return out;
}

std::vector<int16_t> scaled(std::initializer_list<int> steps) {
    std::vector<int16_t> out;
    for (int s : steps) out.push_back(static_cast<int16_t>(s * 256));
    return out;
}

TEST(VocHeader, AcceptanceRules) {
    voc_builder good;
    good.sound(156, 0, {0x80, 0x90}).end();
    EXPECT_EQ(voc_check_header(good.bytes.data(), good.bytes.size()), voc_check::ok);

    // Versions other than the usual ones pass as long as the validity word matches.
    voc_builder odd(0xBEEF);
    odd.end();
    EXPECT_EQ(voc_check_header(odd.bytes.data(), odd.bytes.size()), voc_check::ok);

    std::vector<uint8_t> bad = good.bytes;
    bad[24] ^= 1;
    EXPECT_EQ(voc_check_header(bad.data(), bad.size()), voc_check::bad_validity);

    EXPECT_EQ(voc_check_header(good.bytes.data(), 25), voc_check::too_short);
    EXPECT_EQ(voc_check_header(good.bytes.data(), 0), voc_check::too_short);
    EXPECT_EQ(voc_check_header(good.bytes.data(), 26), voc_check::ok);  // a header alone is a file

    std::vector<uint8_t> big = good.bytes;
    big.resize(voc_size_limit - 1, 0);
    EXPECT_EQ(voc_check_header(big.data(), big.size()), voc_check::ok);
    big.resize(voc_size_limit, 0);
    EXPECT_EQ(voc_check_header(big.data(), big.size()), voc_check::too_long);
}

TEST(VocDecode, SoundDataIn8BitPcmAtTheExactRate) {
    const std::vector<uint8_t> data = {0x80, 0xFF, 0x00, 0x40};
    voc_builder b;
    b.sound(0xA6, 0, data).end();
    const voc_sound s = decode(b);
    EXPECT_TRUE(s.complete) << s.stop_reason;
    EXPECT_DOUBLE_EQ(s.rate, 1000000.0 / 90);  // 11,111.1 Hz, not rounded
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(s.samples, pcm8_expected(data));
}

TEST(VocDecode, ContinuationSilenceMarkerAndTextBlocks) {
    voc_builder b;
    b.sound(156, 0, {0xC0, 0xC0})
        .block(4, {7, 0})         // marker
        .block(5, {'h', 'i', 0})  // text
        .block(2, {0x40})         // continuation, same format
        .silence(2, 156)          // 2 + 1 samples
        .end();
    const voc_sound s = decode(b);
    EXPECT_TRUE(s.complete) << s.stop_reason;
    EXPECT_DOUBLE_EQ(s.rate, 10000);
    EXPECT_EQ(s.samples, (std::vector<int16_t>{16384, 16384, -16384, 0, 0, 0}));
}

TEST(VocDecode, SilenceAtAnotherRateLastsItsOwnTime) {
    voc_builder b;
    b.sound(156, 0, {0xC0}).silence(4999, 56).end();  // 5,000 samples at 5 kHz: one second
    const voc_sound s = decode(b);
    EXPECT_DOUBLE_EQ(s.rate, 10000);
    EXPECT_EQ(s.frames(), 1u + 10000u);
}

TEST(VocDecode, RepeatPlaysItsBlocksCountPlusOneTimes) {
    voc_builder b;
    b.sound(156, 0, {0x90}).repeat(2).block(2, {0xA0, 0xB0}).repeat_end().block(2, {0xC0}).end();
    const voc_sound s = decode(b);
    EXPECT_TRUE(s.complete) << s.stop_reason;
    EXPECT_EQ(s.samples, pcm8_expected({0x90, 0xA0, 0xB0, 0xA0, 0xB0, 0xA0, 0xB0, 0xC0}));
}

TEST(VocDecode, EndlessAndHugeRepeatsAreCutAtTheLimit) {
    for (unsigned count : {0xFFFFu, 0xFFFEu}) {
        voc_builder b;
        std::vector<uint8_t> tenth(1000, 0x90);  // 0.1 s at 10 kHz
        b.sound(156, 0, {0x80}).repeat(count).block(2, tenth).repeat_end().block(2, {0x70}).end();
        const voc_sound s = decode(b);
        // One limit for the whole voice, repeats included: what follows
        // them is cut with them.
        EXPECT_GE(s.seconds(), voc_sound_limit_seconds - 0.1) << count;
        EXPECT_LE(s.seconds(), voc_sound_limit_seconds + 0.01) << count;
        EXPECT_EQ(s.samples.back(), (0x90 - 128) * 256) << count;
    }
    // A repeat of nothing at all ends at once instead of spinning.
    voc_builder empty;
    empty.sound(156, 0, {0x80}).repeat(0xFFFF).block(4, {1, 0}).repeat_end().end();
    EXPECT_EQ(decode(empty).frames(), 1u);
}

TEST(VocDecode, ExtendedBlockMakesTheNextSoundStereo) {
    // 65536 - 256,000,000 / (2 x 22,050): the extended time constant of 22,050 Hz stereo.
    voc_builder b;
    b.extended(65536 - 5805, 0, true).sound(0, 0, {0x00, 0xFF, 0x80, 0x40}).sound(156, 0, {0x80}).end();
    const voc_sound s = decode(b);
    EXPECT_EQ(s.channels, 2);
    EXPECT_NEAR(s.rate, 22050, 0.1);
    ASSERT_GE(s.samples.size(), 4u);
    EXPECT_EQ(std::vector<int16_t>(s.samples.begin(), s.samples.begin() + 4), pcm8_expected({0x00, 0xFF, 0x80, 0x40}));
    // The block after it is mono at 10 kHz again: converted to the sound's format.
    EXPECT_GT(s.frames(), 2u);
}

TEST(VocDecode, NewSoundDataIn8And16BitMonoAndStereo) {
    struct row {
        int bits, channels, codec;
        std::vector<uint8_t> data;
        std::vector<int16_t> expected;
    };
    const std::vector<row> rows = {
        {8, 1, 0, {0x80, 0xFF, 0x01}, {0, 32512, -32512}},
        {8, 2, 0, {0x00, 0xFF, 0x80, 0x80, 0x7F /* half a frame */}, {-32768, 32512, 0, 0}},
        {16, 1, 4, {0x34, 0x12, 0x00, 0x80, 0xFF, 0x7F}, {0x1234, -32768, 32767}},
        {16, 2, 4, {0x01, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0xFE, 0xFF, 0x09}, {1, -1, 2, -2}},
    };
    for (const row& r : rows) {
        voc_builder b(0x0114);
        b.sound9(22050, r.bits, r.channels, r.codec, r.data).end();
        const voc_sound s = decode(b);
        EXPECT_TRUE(s.complete) << r.bits << "-bit " << r.channels << " channels: " << s.stop_reason;
        EXPECT_DOUBLE_EQ(s.rate, 22050);
        EXPECT_EQ(s.channels, r.channels);
        EXPECT_EQ(s.samples, r.expected) << r.bits << "-bit, " << r.channels << " channels";
    }
}

// ADPCM worked by hand: the reference byte sets the start, each code adds its
// magnitude scaled by the step level, which rises after a large code and falls
// after a zero one.
TEST(VocDecode, CreativeAdpcmCodecs) {
    struct row {
        const char* name;
        int codec;
        std::vector<uint8_t> data;  // reference byte first
        std::vector<int16_t> expected;
    };
    const std::vector<row> rows = {
        // codes 7, 7, -7, +0: deltas 7, 15, 30, 4 (levels 0, 1, 2, 3)
        {"4-bit", 1, {128, 0x77, 0xF0}, scaled({7, 22, -8, -4})},
        // codes +3, +3, +2 (the last without its lowest bit): deltas 3, 7, 10
        {"2.6-bit", 2, {128, 0x6D}, scaled({3, 10, 20})},
        // codes +1, +1, -1, +0: deltas 1, 3, 6, 4
        {"2-bit", 3, {128, 0x5C}, scaled({1, 4, -2, 2})},
        // the reference byte is where the sound starts from
        {"4-bit from 200", 1, {200, 0x10}, scaled({73, 73})},
        // large steps stop at the ends of the 8-bit range
        {"4-bit clamped", 1, {250, 0x77, 0x77}, scaled({127, 127, 127, 127})},
    };
    for (const row& r : rows) {
        voc_builder b;
        b.sound(156, r.codec, r.data).end();
        const voc_sound s = decode(b);
        EXPECT_TRUE(s.complete) << r.name << ": " << s.stop_reason;
        EXPECT_EQ(s.samples, r.expected) << r.name;
    }
    // A continuation carries the level on and has no reference byte.
    voc_builder b;
    b.sound(156, 1, {128, 0x77}).block(2, {0xF0}).end();
    EXPECT_EQ(decode(b).samples, scaled({7, 22, -8, -4}));
}

// Each malformed file ends the way a player must: the part before the fault
// plays, nothing is read past the end, and a file failing the header rules
// is never played at all.
TEST(VocDecode, MalformedFilesStopWhereTheyGoWrong) {
    struct row {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t frames;  // what still plays
    };
    auto with = [](auto build) {
        voc_builder b;
        build(b);
        return b.bytes;
    };
    std::vector<row> rows = {
        {"block past the end", with([](voc_builder& b) {
             b.sound(156, 0, {1, 2, 3});
             b.bytes.insert(b.bytes.end(), {2, 0xFF, 0xFF, 0x00, 9, 9});  // claims 65,535 bytes
         }),
         3},
        {"header of a block cut off", with([](voc_builder& b) {
             b.sound(156, 0, {1, 2}).bytes.push_back(1);
         }),
         2},
        {"unknown block type", with([](voc_builder& b) {
             b.sound(156, 0, {1}).block(10, {1, 2}).sound(156, 0, {3}).end();
         }),
         1},
        {"codec not played", with([](voc_builder& b) {
             b.sound(156, 0, {1}).sound(156, 7, {1, 2}).end();
         }),
         1},
        {"continuation with nothing before", with([](voc_builder& b) {
             b.block(2, {1, 2}).end();
         }),
         0},
        {"sound block without its header", with([](voc_builder& b) { b.block(1, {156}).end(); }), 0},
        {"new sound data at rate 0", with([](voc_builder& b) {
             b.sound9(0, 16, 1, 4, {1, 2}).end();
         }),
         0},
        {"new sound data with 5 channels", with([](voc_builder& b) {
             b.sound9(22050, 16, 5, 4, {1, 2}).end();
         }),
         0},
        {"bits that do not match the codec", with([](voc_builder& b) {
             b.sound9(22050, 8, 1, 4, {1, 2}).end();
         }),
         0},
        {"first block offset past the end", with([](voc_builder& b) {
             b.bytes[20] = 0xFF;
             b.bytes[21] = 0xFF;
         }),
         0},
        {"no terminator", with([](voc_builder& b) {
             b.sound(156, 0, {1, 2, 3, 4});
         }),
         4},
    };
    for (const row& r : rows) {
        const voc_sound s = voc_decode(r.bytes.data(), r.bytes.size());
        EXPECT_FALSE(s.complete) << r.name;
        EXPECT_FALSE(s.stop_reason.empty()) << r.name;
        EXPECT_EQ(s.frames(), r.frames) << r.name;
    }
    // Too short to have a header at all.
    voc_builder b;
    EXPECT_EQ(voc_decode(b.bytes.data(), 10).frames(), 0u);
    EXPECT_EQ(voc_decode(nullptr, 0).frames(), 0u);
}

TEST(VocDecode, SilenceBlocksCannotMakeASoundLastForDays) {
    voc_builder b;
    b.sound(0, 0, {0x80});
    for (int i = 0; i < 1000; ++i) b.silence(0xFFFF, 0);  // 16.8 s each at 3,906 Hz: over four hours in all
    b.end();
    const voc_sound s = decode(b);
    EXPECT_FALSE(s.complete);
    EXPECT_LE(s.seconds(), voc_sound_limit_seconds + 0.01);
    EXPECT_GE(s.seconds(), voc_sound_limit_seconds - 0.01);
}

// Random damage to a real file and random block streams: under the sanitizer
// build this catches any read outside the buffer.
TEST(VocDecode, RandomBytesNeverCrashOrOverrun) {
    std::mt19937 rng(20261220);
    voc_builder base;
    base.sound(156, 1, {128, 0x12, 0x34, 0x56})
        .silence(10, 156)
        .repeat(3)
        .sound9(8000, 16, 2, 4, {1, 2, 3, 4, 5, 6, 7, 8})
        .repeat_end()
        .extended(60000, 0, true)
        .sound(0, 0, {1, 2, 3, 4})
        .block(5, {'x', 0})
        .end();
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = base.bytes;
        if (round % 2 == 0) {
            const int flips = 1 + static_cast<int>(rng() % 8);
            for (int i = 0; i < flips; ++i) bytes[26 + rng() % (bytes.size() - 26)] = static_cast<uint8_t>(rng());
            bytes.resize(26 + rng() % (bytes.size() - 25));
        } else {
            bytes.resize(26 + rng() % 300);
            for (size_t i = 26; i < bytes.size(); ++i)
                bytes[i] = static_cast<uint8_t>(rng() % 4 == 0 ? rng() % 10 : rng());
        }
        // Copied into a buffer of exactly its size, so that a sanitizer sees any overrun.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        const voc_sound s = voc_decode(exact.get(), bytes.size());
        ASSERT_LE(s.seconds(), voc_sound_limit_seconds + 0.01);
        ASSERT_TRUE(s.channels == 1 || s.channels == 2);
        ASSERT_EQ(s.samples.size() % static_cast<size_t>(s.channels), 0u);
    }
}

TEST(VocDecode, ListsEachBlockOnceEvenWhenRepeated) {
    voc_builder b;
    b.sound(156, 0, {1}).repeat(3).block(2, {2}).repeat_end().end();
    std::vector<voc_block> blocks;
    voc_decode(b.bytes.data(), b.bytes.size(), &blocks);
    ASSERT_EQ(blocks.size(), 5u);
    std::vector<int> types;
    for (const voc_block& block : blocks) types.push_back(block.type);
    EXPECT_EQ(types, (std::vector<int>{1, 6, 2, 7, 0}));
    EXPECT_EQ(blocks[0].offset, 26u);
    EXPECT_NE(blocks[0].detail.find("8-bit PCM"), std::string::npos);
}

}  // namespace
