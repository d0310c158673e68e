// Making voice files: the writer, the WAV reader for recordings, and the
// rate conversion between them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "speech/voc.h"
#include "speech/voc_wav.h"

namespace {

// Frame i is taken at time i / rate, so the tone starts at phase zero.
std::vector<float> sine(double hz, double rate, size_t frames, double amplitude = 0.5) {
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i)
        out[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return out;
}

// The amplitude of the hz component (Goertzel), over the middle of the signal
// so that the ends of the filter do not count.
double amplitude_at(const std::vector<float>& x, double hz, double rate) {
    // For 22,050 frames this is 5512 to 16537: 11,025 frames, half a second at 22,050 Hz. The
    // tones tested there fit whole cycles into it (500 for 1 kHz, 550 for 1,100 Hz), so one does
    // not leak into the measure of another.
    const size_t from = x.size() / 4, to = x.size() * 3 / 4;
    double re = 0, im = 0;
    for (size_t i = from; i < to; ++i) {
        const double phase = 2 * std::numbers::pi * hz * static_cast<double>(i) / rate;
        // Correlating with both cosine and sine makes the result independent of the tone's phase,
        // so a shift by the filter would not change it.
        re += x[i] * std::cos(phase);
        im += x[i] * std::sin(phase);
    }
    // A tone of amplitude A sums to about A * n / 2 over n samples, hence the factor 2 / n.
    return 2 * std::hypot(re, im) / static_cast<double>(to - from);
}

// Low byte first, as WAV fields are stored; put32 builds on it with the low half first.
void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The test rows fill this by position, as in {1, 16, 2, true}, so the order of the fields must not
// change.
struct wav_spec {
    unsigned tag = 1;
    unsigned bits = 16;
    unsigned channels = 1;
    bool extensible = false;
    // 0xFFFFFFFE stands for "use the real size", which leaves 0 and 0xFFFFFFFF free for rows that
    // want a wrong size in the file.
    uint32_t data_size_field = 0xFFFFFFFF - 1;  // the real size unless set
    bool odd_chunk_first = false;
};

// Chunks follow in the order LIST if asked for, format, data. The RIFF size stays 0, so the rows
// that must read also show that wav_read does not depend on it.
std::vector<uint8_t> make_wav(const wav_spec& w, const std::vector<uint8_t>& data, uint32_t rate = 44100) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    if (w.odd_chunk_first) {
        // The size says 3 and does not count the padding byte. A reader that steps by 3 instead of
        // 4 would look for the format chunk one byte too early.
        out.insert(out.end(), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});  // padded to even
    }
    out.insert(out.end(), {'f', 'm', 't', ' '});
    // 40 is the plain 16 bytes, the 2-byte extension size and the 22 bytes of extension.
    put32(out, w.extensible ? 40 : 16);
    put16(out, w.extensible ? 0xFFFE : w.tag);
    put16(out, w.channels);
    put32(out, rate);
    // Bytes per second, then bytes per frame: 44,100 Hz in 16-bit stereo gives 176,400 and 4.
    put32(out, rate * w.channels * w.bits / 8);
    put16(out, w.channels * w.bits / 8);
    put16(out, w.bits);
    if (w.extensible) {
        // The 22 bytes are 2 for the valid bits, 4 for the channel mask and 16 for the GUID, whose
        // first two are the tag.
        put16(out, 22);
        put16(out, w.bits);
        put32(out, 0);
        put16(out, w.tag);  // the sub-format GUID starts with the format tag
        const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        out.insert(out.end(), rest, rest + 14);
    }
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, w.data_size_field == 0xFFFFFFFF - 1 ? static_cast<uint32_t>(data.size()) : w.data_size_field);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(VocEncode, WritesAFileThatPassesTheChecksAndDecodesToTheSameSamples) {
    // Both ends of the 16-bit range and the values next to zero, where clipping or a lost sign
    // would show.
    std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321};
    const std::vector<uint8_t> file = voc_encode(samples.data(), samples.size(), 22050);
    EXPECT_EQ(voc_check_header(file.data(), file.size()), voc_check::ok);
    EXPECT_EQ(file[20] | file[21] << 8, 26);
    std::vector<voc_block> blocks;
    const voc_sound s = voc_decode(file.data(), file.size(), &blocks);
    EXPECT_TRUE(s.complete) << s.stop_reason;
    EXPECT_DOUBLE_EQ(s.rate, 22050);
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(s.samples, samples);
    // One sound block of type 9 and the terminator, nothing else.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].type, 9);
    EXPECT_EQ(blocks[1].type, 0);
}

TEST(VocWav, ReadsTheCommonSampleFormats) {
    struct row {
        const char* name;
        wav_spec spec;
        std::vector<uint8_t> data;
        std::vector<float> expected;
    };
    float f_half = 0.5f, f_neg = -0.25f;
    uint32_t u_half, u_neg;
    // memcpy takes the bit pattern of the float; a cast would convert the value to an integer
    // instead.
    std::memcpy(&u_half, &f_half, 4);
    std::memcpy(&u_neg, &f_neg, 4);
    std::vector<uint8_t> float_data;
    put32(float_data, u_half);
    put32(float_data, u_neg);
    double d_val = -0.75;
    uint64_t u_d;
    std::memcpy(&u_d, &d_val, 8);
    std::vector<uint8_t> double_data;
    // Low half first, so that the eight bytes come out in little-endian order.
    put32(double_data, static_cast<uint32_t>(u_d));
    put32(double_data, static_cast<uint32_t>(u_d >> 32));

    // Full scale is 1.0 in each format. 8-bit is unsigned around 128: 0xC0 gives 64 / 128 = 0.5.
    // The wider integers are signed: the 24-bit 0xE00000 is -2097152 / 8388608 = -0.25. The rows
    // with a wrong data size expect the samples that are really there.
    const std::vector<row> rows = {
        {"8-bit", {1, 8, 1}, {0x80, 0xC0, 0x00}, {0.0f, 0.5f, -1.0f}},
        {"16-bit", {1, 16, 1}, {0x00, 0x40, 0x00, 0x80}, {0.5f, -1.0f}},
        {"24-bit", {1, 24, 1}, {0x00, 0x00, 0x40, 0x00, 0x00, 0xE0}, {0.5f, -0.25f}},
        {"32-bit", {1, 32, 1}, {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xC0}, {0.5f, -0.5f}},
        {"float", {3, 32, 1}, float_data, {0.5f, -0.25f}},
        {"double", {3, 64, 1}, double_data, {-0.75f}},
        {"16-bit stereo, extensible", {1, 16, 2, true}, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
        {"size left at 0 by a recorder", {1, 16, 1, false, 0}, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
        {"size past the end", {1, 16, 1, false, 0xFFFFFFFF}, {0x00, 0x40}, {0.5f}},
        {"odd chunk before the format", {1, 16, 1, false, 0xFFFFFFFF - 1, true}, {0x00, 0x40}, {0.5f}},
    };
    for (const row& r : rows) {
        wav_audio wav;
        std::string error;
        ASSERT_TRUE(wav_read(make_wav(r.spec, r.data), wav, error)) << r.name << ": " << error;
        EXPECT_EQ(wav.rate, 44100) << r.name;
        EXPECT_EQ(wav.channels, static_cast<int>(r.spec.channels)) << r.name;
        // Stops here on a wrong count, as the loop below indexes both vectors by the expected
        // size.
        ASSERT_EQ(wav.samples.size(), r.expected.size()) << r.name;
        for (size_t i = 0; i < r.expected.size(); ++i)
            EXPECT_NEAR(wav.samples[i], r.expected[i], 1e-6) << r.name << " sample " << i;
    }
}

TEST(VocWav, RefusesWhatItCannotRead) {
    wav_audio wav;
    std::string error;
    EXPECT_FALSE(wav_read({}, wav, error));
    // Long enough for a header, but without the RIFF id.
    EXPECT_FALSE(wav_read(std::vector<uint8_t>(100, 'x'), wav, error));
    EXPECT_FALSE(wav_read(make_wav({2, 4, 1}, {1, 2, 3, 4}), wav, error)) << "ADPCM WAV";
    // Tag 1 with 12 bits, a width that none of the readable rows has.
    EXPECT_FALSE(wav_read(make_wav({1, 12, 1}, {1, 2, 3, 4}), wav, error));
    EXPECT_FALSE(wav_read(make_wav({1, 16, 0}, {1, 2}), wav, error)) << "no channels";
    std::vector<uint8_t> no_data = make_wav({}, {});
    // With no samples, the last 8 bytes are the data chunk's id and size; cutting them leaves a
    // file that ends after its format chunk.
    no_data.resize(no_data.size() - 8);
    EXPECT_FALSE(wav_read(no_data, wav, error));
    EXPECT_FALSE(error.empty());
}

TEST(VocWav, WritesWhatItReads) {
    const std::vector<int16_t> samples = {0, 16384, -32768, 32767, 5, -5};
    // Six values are 3 frames of 2 channels; the length is given in frames.
    const std::vector<uint8_t> file = wav_write16(samples.data(), 3, 2, 22050);
    wav_audio wav;
    std::string error;
    ASSERT_TRUE(wav_read(file, wav, error)) << error;
    EXPECT_EQ(wav.rate, 22050);
    EXPECT_EQ(wav.channels, 2);
    ASSERT_EQ(wav.samples.size(), samples.size());
    // Dividing a 16-bit value by 32768 is exact in a float, so scaling back must return the same
    // number.
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_FLOAT_EQ(wav.samples[i] * 32768.0f, samples[i]);
}

TEST(VocResample, KeepsSpeechAndRemovesWhatWouldFoldBack) {
    // One second at 48 kHz, so the output must be one second too: 22,050 frames.
    const size_t frames = 48000;
    // A 1 kHz tone keeps its pitch, its level and its length.
    const std::vector<float> in = sine(1000, 48000, frames);
    const std::vector<float> out = voc_resample(in, 1, 48000, 22050);
    EXPECT_EQ(out.size(), 22050u);
    EXPECT_NEAR(amplitude_at(out, 1000, 22050), 0.5, 0.005);
    // Next to nothing 100 Hz higher shows that the level above belongs to 1 kHz itself and not to
    // a broad smear.
    EXPECT_LT(amplitude_at(out, 1100, 22050), 0.005);
    // 15 kHz cannot exist at 22,050 Hz: it must not come out as 7,050 Hz.
    const std::vector<float> high = voc_resample(sine(15000, 48000, frames), 1, 48000, 22050);
    EXPECT_LT(amplitude_at(high, 7050, 22050), 0.005);
    // Upward, and with two channels kept apart.
    std::vector<float> stereo(2 * 11025);
    const std::vector<float> left = sine(500, 11025, 11025);
    for (size_t i = 0; i < 11025; ++i) {
        stereo[2 * i] = left[i];
        // The right channel is pure silence, so whatever appears in it after the conversion came
        // from the left.
        stereo[2 * i + 1] = 0;
    }
    const std::vector<float> up = voc_resample(stereo, 2, 11025, 22050);
    // The size is certain before the loop below splits the interleaved frames.
    ASSERT_EQ(up.size(), 2u * 22050u);
    std::vector<float> up_left(22050), up_right(22050);
    for (size_t i = 0; i < 22050; ++i) {
        up_left[i] = up[2 * i];
        up_right[i] = up[2 * i + 1];
    }
    EXPECT_NEAR(amplitude_at(up_left, 500, 22050), 0.5, 0.005);
    // Far tighter than the other limits: zeros going in leave no filter error to allow for.
    EXPECT_LT(amplitude_at(up_right, 500, 22050), 1e-6);
}

}  // namespace
