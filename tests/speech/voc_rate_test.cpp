// Sound at a rate other than the one it is played at: files that mix rates,
// or that ask for more than the output plays, are brought to the sound's rate
// as they are decoded, keep their length and pitch, and cost no more than
// what will be heard. The voice pack itself is never converted.
#include <gtest/gtest.h>

#include <cmath>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <numbers>

#include <SDL.h>

#include "speech/voc.h"
#include "speech/voc_rate.h"
#include "voc_builder.h"

namespace {

std::vector<uint8_t> sine_pcm8(double hz, double rate, size_t frames, int channels = 1) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out.push_back(static_cast<uint8_t>(
                128 + std::lround(100 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate))));
    return out;
}

int zero_crossings(const std::vector<int16_t>& s, int channels, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[(i - 1) * channels] < 0) != (s[i * channels] < 0);
    return n;
}

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(VocRate, AStretchAtAnotherRateKeepsItsLengthAndPitch) {
    struct row {
        double first_rate, other_rate;
    };
    for (const row r : {row{22050, 8000}, row{8000, 22050}, row{11025, 44100}}) {
        voc_builder b(0x0114);
        b.sound9(static_cast<unsigned>(r.first_rate), 8, 1, 0,
                 sine_pcm8(440, r.first_rate, static_cast<size_t>(r.first_rate)))
            .sound9(static_cast<unsigned>(r.other_rate), 8, 1, 0,
                    sine_pcm8(440, r.other_rate, static_cast<size_t>(r.other_rate)))
            .end();
        const voc_sound s = voc_decode(b.bytes.data(), b.bytes.size());
        EXPECT_TRUE(s.complete) << s.stop_reason;
        EXPECT_EQ(s.rate, r.first_rate);
        EXPECT_NEAR(s.seconds(), 2.0, 0.001) << r.other_rate;
        // The second second still holds 440 Hz: 880 crossings.
        const auto second = static_cast<size_t>(r.first_rate);
        EXPECT_NEAR(zero_crossings(s.samples, 1, second + 100, 2 * second - 100), 880 * (1 - 200 / r.first_rate), 4)
            << r.other_rate;
    }
}

TEST(VocRate, ASoundAboveTheOutputsRateIsMadeAtIt) {
    voc_builder b(0x0114);
    b.sound9(96000, 8, 2, 0, sine_pcm8(1000, 96000, 96000, 2)).end();
    const voc_sound s = voc_decode(b.bytes.data(), b.bytes.size(), nullptr, 48000);
    EXPECT_EQ(s.rate, 48000);
    EXPECT_EQ(s.channels, 2);
    EXPECT_NEAR(static_cast<double>(s.frames()), 48000, 2);
    EXPECT_NEAR(zero_crossings(s.samples, 2, 100, 47900), 2000 * 47800 / 48000.0, 4);
    // The caller may lower the ceiling; the file's own rate stays when it is lower.
    EXPECT_EQ(voc_decode(b.bytes.data(), b.bytes.size(), nullptr, 44100).rate, 44100);
    EXPECT_EQ(voc_decode(b.bytes.data(), b.bytes.size(), nullptr, 192000).rate, 96000);
}

TEST(VocRate, SilenceAtAForeignRateIsCountedAtTheSoundsRate) {
    // One frame at 1 MHz, then eight silences of 16.8 s at 3,906 Hz: two
    // minutes at 48 kHz, the sound's limit, however the rates stand.
    voc_builder b(0x0114);
    b.sound9(1000000, 8, 2, 0, {0x80, 0x80});
    for (int i = 0; i < 8; ++i) b.silence(0xFFFF, 0);
    b.end();
    const voc_sound s = voc_decode(b.bytes.data(), b.bytes.size(), nullptr, 48000);
    EXPECT_EQ(s.rate, 48000);
    EXPECT_NEAR(s.seconds(), voc_sound_limit_seconds, 0.01);
    EXPECT_FALSE(s.complete);
}

// The stream makes the same sound as the whole decode, however small the pieces.
TEST(VocRate, AStreamReadInPiecesMakesTheSameSound) {
    voc_builder b;
    b.sound(156, 1, {128, 0x12, 0x34, 0x56, 0x78})
        .silence(300, 56)
        .repeat(3)
        .sound9(8000, 16, 2, 4, {1, 2, 3, 4, 5, 6, 7, 8})
        .repeat_end()
        .extended(60000, 0, true)
        .sound(0, 0, sine_pcm8(300, 8000, 4000, 2))
        .end();
    const voc_sound whole = voc_decode(b.bytes.data(), b.bytes.size());
    for (size_t piece : {size_t{1}, size_t{7}, size_t{4096}}) {
        voc_stream stream(b.bytes.data(), b.bytes.size());
        EXPECT_EQ(stream.rate(), whole.rate);
        EXPECT_EQ(stream.channels(), whole.channels);
        std::vector<int16_t> samples;
        while (stream.read(samples, piece)) {
        }
        EXPECT_EQ(samples, whole.samples) << piece;
    }
}

// Files that cost gigabytes or seconds of CPU when every stretch was brought
// to the first one's rate: now at most the limit at the output's rate.
TEST(VocRate, HostileFilesComeToNoMoreThanTheLimitAtTheOutputsRate) {
    const std::string dir = VOX_SOURCE_DIR "/tests/fuzz/regressions/voice";
    DIR* d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr);
    int files = 0;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (!name.ends_with(".voc")) continue;
        ++files;
        const std::vector<uint8_t> bytes = read_file(dir + "/" + name);
        ASSERT_EQ(voc_check_header(bytes.data(), bytes.size()), voc_check::ok) << name << " is one the program plays";
        const voc_sound s = voc_decode(bytes.data(), bytes.size(), nullptr, 48000);
        EXPECT_LE(s.rate, 48000) << name;
        EXPECT_LE(s.seconds(), voc_sound_limit_seconds + 0.001) << name;
        EXPECT_LE(s.samples.size(), static_cast<size_t>(voc_sound_limit_seconds * 48000 * 2)) << name;
    }
    closedir(d);
    EXPECT_GE(files, 6);
}

// Every voice of the pack is 16-bit sound at its own rate, untouched.
TEST(VocRate, TheVoicePackIsDecodedAtItsOwnRateSampleForSample) {
    const std::string dir = VOX_SOURCE_DIR "/voices";
    DIR* d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr);
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (!name.ends_with(".voc")) continue;
        const std::vector<uint8_t> bytes = read_file(dir + "/" + name);
        std::vector<voc_block> blocks;
        const voc_sound s = voc_decode(bytes.data(), bytes.size(), &blocks, 48000);
        ASSERT_FALSE(blocks.empty()) << name;
        if (blocks.size() != 2 || blocks[0].type != 9) continue;  // only the plain form is checked sample for sample
        const size_t data = blocks[0].offset + 4 + 12;
        const size_t count = (blocks[0].size - 12) / 2;
        ASSERT_EQ(s.samples.size(), count) << name;
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(s.samples[i], static_cast<int16_t>(bytes[data + 2 * i] | bytes[data + 2 * i + 1] << 8))
                << name << " at " << i;
    }
    closedir(d);
}

}  // namespace

namespace {

double level_db(const std::vector<double>& difference, const std::vector<double>& signal) {
    double d = 0, s = 0;
    for (size_t i = 0; i < signal.size(); ++i) {
        d += difference[i] * difference[i];
        s += signal[i] * signal[i];
    }
    return 10 * std::log10(d / s);
}

// The converter made in pieces is voc_resample's windowed sinc made whole,
// to within the rounding of its filter's phase.
TEST(VocRate, ConvertingInPiecesIsTheWindowedSincOfTheWholeStretch) {
    std::vector<int16_t> in(22050);
    std::vector<float> as_float(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const double t = static_cast<double>(i) / 22050;
        in[i] = static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * 300 * t) +
                                     3000 * std::sin(2 * std::numbers::pi * 3700 * t));
        as_float[i] = in[i];
    }
    const std::vector<float> whole = voc_resample(as_float, 1, 22050, 48000);
    for (size_t piece : {size_t{1}, size_t{333}, size_t{22050}}) {
        voc_rate_converter converter(22050, 48000, 1);
        std::vector<int16_t> out;
        for (size_t at = 0; at < in.size(); at += piece)
            converter.convert(in.data() + at, std::min(piece, in.size() - at), out);
        converter.finish(out);
        ASSERT_EQ(out.size(), whole.size()) << piece;
        std::vector<double> difference(out.size()), signal(out.size());
        for (size_t i = 0; i < out.size(); ++i) {
            difference[i] = out[i] - whole[i];
            signal[i] = whole[i];
        }
        EXPECT_LT(level_db(difference, signal), -60) << piece;
    }
}

// A voice longer than the output takes at once is made at the output's rate
// by us instead of by the output: what is heard is inaudibly close to what
// the output's own conversion makes of it.
TEST(VocRate, AVoiceMadeAtTheOutputsRateSoundsAsTheOutputWouldMakeIt) {
    const std::vector<uint8_t> bytes = read_file(VOX_SOURCE_DIR "/voices/welcome.voc");
    const voc_sound own = voc_decode(bytes.data(), bytes.size());
    ASSERT_EQ(own.rate, 22050);
    voc_stream at_output(bytes.data(), bytes.size(), 48000, nullptr, true);
    ASSERT_EQ(at_output.rate(), 48000);
    std::vector<int16_t> ours;
    while (at_output.read(ours, 4096)) {
    }
    // The output's conversion, as SDL does it for a short voice.
    SDL_AudioStream* sdl = SDL_NewAudioStream(AUDIO_S16SYS, 1, 22050, AUDIO_S16SYS, 1, 48000);
    ASSERT_NE(sdl, nullptr);
    ASSERT_EQ(SDL_AudioStreamPut(sdl, own.samples.data(), static_cast<int>(own.samples.size() * 2)), 0);
    ASSERT_EQ(SDL_AudioStreamFlush(sdl), 0);
    std::vector<int16_t> theirs(static_cast<size_t>(SDL_AudioStreamAvailable(sdl)) / 2);
    SDL_AudioStreamGet(sdl, theirs.data(), static_cast<int>(theirs.size() * 2));
    SDL_FreeAudioStream(sdl);
    // SDL keeps back the last 512 frames it was given (1,115 at 48 kHz).
    EXPECT_NEAR(static_cast<double>(ours.size()), static_cast<double>(theirs.size()), 1200);

    // Compared where both hold the voice, at the lag that lines them up best.
    const size_t n = std::min(ours.size(), theirs.size()) - 200;
    double best = 1;
    int best_lag = 0;
    for (int lag = -8; lag <= 8; ++lag) {
        std::vector<double> difference, signal;
        for (size_t i = 100; i < n; ++i) {
            difference.push_back(ours[i] - theirs[static_cast<size_t>(static_cast<long>(i) + lag)]);
            signal.push_back(theirs[static_cast<size_t>(static_cast<long>(i) + lag)]);
        }
        const double db = level_db(difference, signal);
        if (db < best || lag == -8) {
            best = db;
            best_lag = lag;
        }
    }
    // About 44 dB below the voice, at no lag: the filters differ only near 11 kHz.
    EXPECT_LT(best, -40);
    EXPECT_EQ(best_lag, 0);
}

}  // namespace
