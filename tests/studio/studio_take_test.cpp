// Finishing a take: cut to the voice, at the pack's rate, at the pack's loudness.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "studio/studio_take.h"

namespace {

struct span {
    double seconds;
    double amplitude;  // of full scale; 0 for silence
    double hz = 440;
};

// Pieces one after another, with a constant offset and a little noise under them.
std::vector<int16_t> make_take(int rate, const std::vector<span>& spans, double noise = 0, double offset = 0) {
    std::vector<int16_t> out;
    unsigned seed = 12345;
    for (const span& s : spans) {
        const auto n = static_cast<size_t>(s.seconds * rate);
        for (size_t i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            const double r = (static_cast<double>((seed >> 8) & 0xFFFF) / 32768.0 - 1.0) * noise;
            const double v = s.amplitude * std::sin(2 * std::numbers::pi * s.hz * static_cast<double>(i) / rate);
            out.push_back(static_cast<int16_t>(std::lround(std::clamp(v + r + offset, -1.0, 1.0) * 32767)));
        }
    }
    return out;
}

double rms_db(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += static_cast<double>(v) * v;
    return 20 * std::log10(std::sqrt(sum / static_cast<double>(s.size())) / 32767.0);
}

double peak(const std::vector<int16_t>& s) {
    int p = 0;
    for (int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p / 32767.0;
}

// The tone's frequency, from the sign changes over the middle of the sound.
double frequency(const std::vector<int16_t>& s, int rate) {
    const size_t from = s.size() / 4, to = s.size() * 3 / 4;
    int changes = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++changes;
    return changes / 2.0 / (static_cast<double>(to - from) / rate);
}

double seconds(const studio_take& t) { return static_cast<double>(t.samples.size()) / studio_voice_rate; }

TEST(StudioTake, ToneBetweenSilencesIsCutToTheToneAtThePacksRateAndLoudness) {
    struct case_t {
        int rate;
        double lead, tone, tail, amplitude, noise, offset;
    } cases[] = {
        {22050, 0.5, 1.0, 0.5, 0.25, 0, 0},    {44100, 0.3, 0.6, 1.2, 0.05, 0, 0},  // a soft voice is brought up
        {48000, 1.0, 2.0, 0.2, 0.9, 0, 0},                                          // a loud one down
        {48000, 0.5, 1.0, 0.5, 0.2, 0.006, 0},  // a room with noise at about -50 dBFS
        {16000, 0.5, 1.0, 0.5, 0.2, 0, 0.05},   // a microphone with a DC offset
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, tone " << c.tone << " s at " << c.amplitude);
        const studio_take t = finish_take(
            make_take(c.rate, {{c.lead, 0}, {c.tone, c.amplitude}, {c.tail, 0}}, c.noise, c.offset), c.rate);
        ASSERT_TRUE(t.heard);
        EXPECT_FALSE(t.clipped);
        // The tone, a little lead-in and a decay's worth after, no more.
        EXPECT_GE(seconds(t), c.tone);
        EXPECT_LE(seconds(t), c.tone + 0.17);
        EXPECT_NEAR(rms_db(t.samples), -20, 0.5);
        EXPECT_LE(peak(t.samples), 0.892);
        EXPECT_NEAR(frequency(t.samples, studio_voice_rate), 440, 3);
        // Faded at both ends, so the cut never clicks.
        EXPECT_LT(std::abs(t.samples.front()), 200);
        EXPECT_LT(std::abs(t.samples.back()), 200);
    }
}

TEST(StudioTake, PeakIsHeldBelowFullScaleWhenTheLoudnessWouldPushItOver) {
    // A sharp loud burst in a soft tone: -20 dBFS RMS would take the burst past full scale.
    const studio_take t = finish_take(make_take(22050, {{0.3, 0}, {0.02, 0.9, 3000}, {1.0, 0.01}, {0.3, 0}}), 22050);
    ASSERT_TRUE(t.heard);
    EXPECT_LE(peak(t.samples), 0.892);
    EXPECT_GE(peak(t.samples), 0.88);
    EXPECT_LT(rms_db(t.samples), -20);
}

TEST(StudioTake, NothingHeardInSilenceNoiseOrAnOffsetAlone) {
    const std::vector<int16_t> takes[] = {
        {},
        make_take(48000, {{2.0, 0}}),
        make_take(48000, {{2.0, 0}}, 0.002),   // a quiet room
        make_take(48000, {{2.0, 0}}, 0, 0.2),  // an offset is no sound
    };
    for (const auto& raw : takes) {
        const studio_take t = finish_take(raw, 48000);
        EXPECT_FALSE(t.heard);
        EXPECT_TRUE(t.samples.empty());
    }
}

TEST(StudioTake, ClickOfTheStopKeyIsNotKept) {
    // The voice, a pause, then the key's click: 5 ms, loud.
    const studio_take t =
        finish_take(make_take(48000, {{0.4, 0}, {0.8, 0.3}, {0.5, 0}, {0.005, 0.8, 2000}, {0.1, 0}}), 48000);
    ASSERT_TRUE(t.heard);
    EXPECT_LE(seconds(t), 0.8 + 0.17);
}

TEST(StudioTake, OverdrivenTakeIsFlagged) {
    EXPECT_TRUE(finish_take(make_take(22050, {{0.2, 0}, {1.0, 1.5}, {0.2, 0}}), 22050).clipped);
    EXPECT_FALSE(finish_take(make_take(22050, {{0.2, 0}, {1.0, 0.97}, {0.2, 0}}), 22050).clipped);
}

TEST(StudioTake, MeterReadsThePeakOnSixtyDecibels) {
    const std::vector<int16_t> silence(100, 0), full = {0, 32767, -32767}, minus12 = {8231, -100}, quiet = {30};
    EXPECT_EQ(meter_level(silence.data(), silence.size()), 0);
    EXPECT_EQ(meter_level(nullptr, 0), 0);
    EXPECT_DOUBLE_EQ(meter_level(full.data(), full.size()), 1);
    EXPECT_NEAR(meter_level(minus12.data(), minus12.size()), 0.8, 0.001);
    EXPECT_EQ(meter_level(quiet.data(), quiet.size()), 0);  // below -60 dBFS
    const int16_t lowest = -32768;
    EXPECT_DOUBLE_EQ(meter_level(&lowest, 1), 1);
}

}  // namespace
