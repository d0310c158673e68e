// The vowel finder against what comes before a vowel in a word: built
// sounds whose vowel starts where they were put together, and spoken words
// (tests/speech/words, from flite and a noisy "recording") whose vowel
// onsets were read off their spectrograms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "speech/voc.h"
#include "speech/voice.h"
#include "speech/vowel_onset.h"

namespace {

constexpr double rate = 22050;

// A sound built piece by piece, each piece a function of the time in it.
struct word_builder {
    std::vector<double> s;
    unsigned noise_state = 12345;

    double noise() {
        noise_state = noise_state * 1103515245u + 12345u;
        return static_cast<double>((noise_state >> 8) & 0xFFFF) / 32768.0 - 1.0;
    }
    word_builder& piece(double ms, const std::function<double(double)>& f) {
        const auto n = static_cast<size_t>(ms * rate / 1000);
        for (size_t i = 0; i < n; ++i) s.push_back(f(static_cast<double>(i) / rate));
        return *this;
    }
    word_builder& silence(double ms) {
        return piece(ms, [](double) { return 0.0; });
    }
    // Harmonics of f0 shaped by formants: a vowel (F1 700 Hz, F2 1800 Hz) or,
    // with none above 500 Hz, the hum of a nasal.
    static double voiced(double t, double f0, bool nasal) {
        double v = 0;
        for (int k = 1; k * f0 < 5000; ++k) {
            const double hz = k * f0;
            const double a =
                nasal ? (hz < 500 ? 1.0 : 0.002)
                      : 1 / (1 + std::pow((hz - 700) / 150, 2)) + 0.6 / (1 + std::pow((hz - 1800) / 200, 2)) + 0.02;
            v += a * std::sin(2 * std::numbers::pi * hz * t);
        }
        return v;
    }
    word_builder& vowel(double ms, double level = 0.25) {
        return piece(ms, [=](double t) { return level * voiced(t, 220, false) * std::min(1.0, t / 0.004); });
    }
    word_builder& nasal(double ms, double level) {
        return piece(ms, [=](double t) { return level * voiced(t, 220, true); });
    }
    // Noise with its low frequencies taken off (a hiss, an "s"): the
    // difference of the difference of white noise.
    word_builder& hiss(double ms, double level) {
        double a = 0, b = 0;
        return piece(ms, [=, this](double) mutable {
            const double n = noise(), d1 = n - a, d2 = d1 - b;
            a = n;
            b = d1;
            return level * d2 / 4;
        });
    }
    word_builder& burst(double ms, double level) {
        return piece(ms, [=, this](double) { return level * noise(); });
    }
    // A voiced "z": the voice's fundamental under a hiss.
    word_builder& buzz(double ms, double level) {
        const size_t from = s.size();
        hiss(ms, level / 2);
        for (size_t i = from; i < s.size(); ++i)
            s[i] += level / 2 * std::sin(2 * std::numbers::pi * 220 * static_cast<double>(i - from) / rate);
        return *this;
    }
    // A room under all of it, level of full scale.
    word_builder& room(double level) {
        for (double& v : s) v += level * noise();
        return *this;
    }
    std::vector<int16_t> samples() const {
        std::vector<int16_t> out;
        for (double v : s) out.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767)));
        return out;
    }
};

struct built_case {
    const char* what;
    std::function<void(word_builder&)> make;
    double vowel_ms;  // where the vowel was put
};

TEST(VowelOnset, BuiltWordsFindTheVowelNotWhatComesBefore) {
    const built_case cases[] = {
        {"the vowel at once", [](word_builder& w) { w.vowel(400); }, 0},
        {"silence lead-in", [](word_builder& w) { w.silence(300).vowel(400); }, 300},
        {"a fricative, loud as the vowel, before it", [](word_builder& w) { w.silence(50).hiss(150, 0.9).vowel(350); },
         200},
        {"a plosive burst louder than the vowel, then aspiration",
         [](word_builder& w) { w.silence(80).burst(12, 0.9).hiss(50, 0.2).vowel(350); }, 142},
        {"a voiced nasal, stronger in the low band", [](word_builder& w) { w.silence(40).nasal(90, 0.5).vowel(350); },
         130},
        {"a voiced fricative", [](word_builder& w) { w.silence(40).buzz(100, 0.5).vowel(350); }, 140},
        {"a vowel that swells from 20 dB under its strength",
         [](word_builder& w) {
             w.silence(100).piece(400, [](double t) {
                 return 0.25 * std::pow(10.0, -std::max(0.0, 1 - t / 0.05)) * word_builder::voiced(t, 220, false);
             });
         },
         100},
        {"a recording's room under it all",
         [](word_builder& w) { w.silence(250).hiss(100, 0.4).vowel(400).silence(300).room(0.003); }, 350},
    };
    for (const built_case& c : cases) {
        word_builder w;
        c.make(w);
        EXPECT_NEAR(vowel_onset_ms(w.samples(), 1, rate), c.vowel_ms, 10) << c.what;
    }
}

TEST(VowelOnset, StereoAndOtherRatesFindTheSameMoment) {
    word_builder w;
    w.silence(60).hiss(120, 0.8).vowel(300);
    const std::vector<int16_t> mono = w.samples();
    std::vector<int16_t> stereo;
    for (int16_t v : mono) stereo.insert(stereo.end(), {v, v});
    EXPECT_NEAR(vowel_onset_ms(stereo, 2, rate), 180, 10);
    const std::vector<uint8_t> file = voc_encode(mono.data(), mono.size(), static_cast<int>(rate));
    EXPECT_NEAR(voice_vowel_onset_ms(file), 180, 10);
    std::vector<float> f(mono.begin(), mono.end());
    const std::vector<float> up = voc_resample(f, 1, rate, 48000);
    EXPECT_NEAR(vowel_onset_ms(std::vector<int16_t>(up.begin(), up.end()), 1, 48000), 180, 10);
}

TEST(VowelOnset, NothingToHearIsNoVowel) {
    EXPECT_EQ(vowel_onset_ms(std::vector<int16_t>(2205, 0), 1, rate), -1);
    EXPECT_EQ(vowel_onset_ms({}, 1, rate), -1);
    // A tone has no formants to find: where it gets loud stands in.
    word_builder w;
    w.silence(100).piece(300, [](double t) { return 0.3 * std::sin(2 * std::numbers::pi * 440 * t); });
    EXPECT_NEAR(vowel_onset_ms(w.samples(), 1, rate), 100, 10);
}

std::vector<uint8_t> word_file(const std::string& name) {
    std::ifstream in(std::string(VOX_SOURCE_DIR) + "/tests/speech/words/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(VowelOnset, SpokenWordsFindTheVowelAfterTheirConsonants) {
    struct spoken_case {
        const char* file;
        int vowel_ms;  // read off the spectrogram
    };
    const spoken_case cases[] = {
        {"flite-six.voc", 245},        // "s" from 170 ms
        {"flite-two.voc", 250},        // the burst at 215 ms
        {"flite-zero.voc", 205},       // a voiced "z" from 160 ms
        {"flite-nine.voc", 300},       // the hum of "n" from 220 ms
        {"flite-seven.voc", 262},      // "s" from 170 ms
        {"flite-three.voc", 290},      // "th" from 220 ms, the "r" voiced with the vowel
        {"parent-thirteen.voc", 735},  // a slow "th" in a room's noise
    };
    for (const spoken_case& c : cases) {
        const std::vector<uint8_t> file = word_file(c.file);
        ASSERT_FALSE(file.empty()) << c.file;
        EXPECT_NEAR(voice_vowel_onset_ms(file), c.vowel_ms, 15) << c.file;
    }
}

}  // namespace
