// The number song's beat and the sound made from it, without running the
// program: where the words go, and what the mixed song holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "activities/number_song_mix.h"

namespace {

// Gives all twenty words the same times, in milliseconds from the start of each word's own
// recording; a case then alters the one entry it is about.
std::vector<song_word_times> twenty(double vowel_ms, double from_ms, double to_ms) {
    return std::vector<song_word_times>(20, song_word_times{vowel_ms, from_ms, to_ms, true});
}

// Word i must land at index i, so before has to hold first_word entries already. With (2, 6, {0,
// 2}) the result is 0, 2, 6, 8 and so on up to 40.
std::vector<int> every_other_beat_from(int first_word, int first_beat, std::vector<int> before) {
    for (int i = first_word; i < 20; ++i) before.push_back(first_beat + 2 * (i - first_word));
    return before;
}

TEST(SongBeat, EachNumberTakesEveryOtherBeatUnlessTheOneBeforeRunsLong) {
    struct plan_case {
        const char* what;
        std::vector<song_word_times> words;
        double first_beat_ms;
        std::vector<int> beats;
    };
    std::vector<plan_case> cases;
    cases.push_back({"short words", twenty(100, 0, 500), 300, every_other_beat_from(0, 0, {})});
    {
        auto w = twenty(100, 20, 500);
        // The lead runs from first sound to vowel, 520 - 20 = 500 ms, and the first beat has to
        // wait that long. The 100 ms lead of the short words still gives a first beat at 300.
        w[0] = {520, 20, 900, true};  // a long lead: the song starts with it
        cases.push_back({"a first word with a long lead", w, 500, every_other_beat_from(0, 0, {})});
    }
    {
        auto w = twenty(100, 0, 500);
        // With its vowel on beat 2, 1200 ms after the first beat, it sounds until 2600 ms. Beat 4
        // falls at 2400 ms, so the next word moves on to beat 6 and the rest follow from there.
        w[1] = {100, 0, 1500, true};  // sounds 1.4 s past its vowel
        cases.push_back({"a word too long for its place", w, 300, every_other_beat_from(2, 6, {0, 2})});
    }
    {
        auto w = twenty(100, 0, 500);
        w[4].sounds = false;
        cases.push_back({"a word with nothing to hear keeps its place", w, 300, every_other_beat_from(0, 0, {})});
    }
    {
        auto w = twenty(100, 0, 500);
        // Only the 50 ms from 850 to 900 count as lead; counting from the start of the recording
        // would push the word to a later beat.
        w[7] = {900, 850, 1300, true};  // a long silence before it does not matter
        cases.push_back({"silence before a word", w, 300, every_other_beat_from(0, 0, {})});
    }
    for (const plan_case& c : cases) {
        const song_plan plan = plan_song(c.words);
        EXPECT_EQ(plan.first_beat_ms, c.first_beat_ms) << c.what;
        EXPECT_EQ(plan.beat, c.beats) << c.what;
        // Beats are counted from 0 through the last word's beat: 39 when that is beat 38.
        EXPECT_EQ(plan.beats, c.beats.back() + 1) << c.what;
        EXPECT_EQ(plan.beat_ms(2) - plan.beat_ms(1), 600) << c.what;
    }
}

TEST(SongBeat, TheTickIsAShortTapThatEndsInSilence) {
    for (const double rate : {22050.0, 48000.0}) {
        for (const bool numbers_beat : {true, false}) {
            const std::vector<float> tick = song_tick(rate, numbers_beat);
            ASSERT_FALSE(tick.empty());
            EXPECT_NEAR(static_cast<double>(tick.size()) * 1000 / rate, 30, 1);
            // A level of 1 leaves the tick's loudness in the song to tick_gain alone.
            EXPECT_NEAR(song_level(tick.data(), tick.size(), rate), 1, 1e-6);
            // Compared by magnitude, since the peak may be a negative sample.
            const auto loudest = std::max_element(tick.begin(), tick.end(),
                                                  [](float a, float b) { return std::fabs(a) < std::fabs(b); });
            EXPECT_LT(static_cast<double>(loudest - tick.begin()) * 1000 / rate, 3) << "a tap starts at once";
            EXPECT_LT(std::fabs(tick.back()), std::fabs(*loudest) / 100) << "and ends without a click";
        }
    }
}

std::vector<uint8_t> word_file(const std::string& name) {
    std::ifstream in(std::string(VOX_SOURCE_DIR) + "/tests/speech/words/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Spoken words of different lengths and leads, one a noisy recording,
// mixed into a song at the device's rate.
struct mixed_song {
    // Index i means the same word here, in plan.beat and in sound.from_ms and sound.to_ms.
    std::vector<song_word> words;
    song_plan plan;
    song_sound sound;
};

mixed_song mix_fixture_words(double rate) {
    const char* names[] = {"flite-six.voc",  "flite-two.voc",   "flite-zero.voc", "parent-thirteen.voc",
                           "flite-nine.voc", "flite-seven.voc", "flite-three.voc"};
    mixed_song m;
    std::vector<song_word_times> times;
    for (int i = 0; i < 20; ++i) {
        m.words.push_back(song_word_from_file(word_file(names[i % 7]), rate));
        times.push_back(m.words.back().times);
    }
    // The plan needs the times of all twenty words, so mixing has to wait until the loop is done.
    m.plan = plan_song(times);
    m.sound = mix_song(m.words, m.plan, rate);
    return m;
}

TEST(SongBeat, EachWordsVowelIsOnItsBeatToTheSample) {
    const double rate = 48000;
    const mixed_song m = mix_fixture_words(rate);
    const std::vector<float> tick = song_tick(rate, true);
    for (size_t i = 0; i < m.words.size(); ++i) {
        const song_word& w = m.words[i];
        ASSERT_TRUE(w.times.sounds) << i;
        // Rounded, not cut off, because one sample of shift would spoil the comparison. A beat at
        // 1500 ms is sample 72000.
        const auto beat = static_cast<long>(std::lround(m.plan.beat_ms(m.plan.beat[i]) * rate / 1000));
        const auto vowel = static_cast<long>(std::lround(w.times.vowel_ms * rate / 1000));
        // What the song holds from the beat on, less the tick, is the word
        // from its vowel on.
        double worst = 0;
        // 480 samples are 10 ms, well inside the 30 ms tick.
        for (size_t k = 0; k < 480; ++k) {
            double heard = m.sound.samples[static_cast<size_t>(beat) + k] / 32768.0;
            if (k < tick.size()) heard -= m.sound.tick_gain * tick[k];
            worst = std::max(worst, std::fabs(heard - w.samples[static_cast<size_t>(vowel) + k]));
        }
        EXPECT_LT(worst, 0.002) << "word " << i;
    }
}

TEST(SongBeat, TheTickStandsTwelveDecibelsUnderTheVoiceInTheSong) {
    const double rate = 48000;
    const mixed_song m = mix_fixture_words(rate);
    std::vector<double> voice;
    for (size_t i = 0; i < m.words.size(); ++i) {
        const auto from = static_cast<size_t>(m.sound.from_ms[i] * rate / 1000);
        const auto to = static_cast<size_t>(m.sound.to_ms[i] * rate / 1000);
        std::vector<float> part(m.sound.samples.begin() + static_cast<long>(from),
                                m.sound.samples.begin() + static_cast<long>(to));
        for (float& v : part) v /= 32768.0f;
        voice.push_back(song_level(part.data(), part.size(), rate));
    }
    // Puts the upper median of the twenty levels at index 10, so one unusually loud or quiet
    // recording hardly moves the reference. The levels are no longer in word order afterwards.
    std::nth_element(voice.begin(), voice.begin() + 10, voice.end());
    // Every off-beat tick that no word sounds over.
    int measured = 0;
    // The words stand on even beats while none runs long, which leaves the odd ones to the tick.
    for (int b = 1; b < m.plan.beats; b += 2) {
        const double at = m.plan.beat_ms(b);
        // The 60 ms kept free after the beat cover the 50 ms (2400 samples) measured below.
        bool alone = true;
        for (size_t i = 0; i < m.words.size(); ++i)
            alone = alone && (m.sound.to_ms[i] < at - 30 || m.sound.from_ms[i] > at + 60);
        if (!alone) continue;
        const auto from = static_cast<size_t>(at * rate / 1000);
        std::vector<float> part(m.sound.samples.begin() + static_cast<long>(from),
                                m.sound.samples.begin() + static_cast<long>(from + 2400));
        for (float& v : part) v /= 32768.0f;
        // 12 dB is a voice level about four times the tick's.
        const double under_db = 20 * std::log10(voice[10] / song_level(part.data(), part.size(), rate));
        EXPECT_NEAR(under_db, 12, 1) << "beat " << b;
        ++measured;
    }
    // Without this the test would pass even if words covered every off-beat tick.
    EXPECT_GT(measured, 3);
}

}  // namespace
