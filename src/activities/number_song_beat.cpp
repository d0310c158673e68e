#include "activities/number_song_beat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "speech/biquad.h"

namespace {

// Between one word's last sound and the next one's first.
constexpr double gap_ms = 30;

constexpr double tick_ms = 30;
constexpr double tick_attack_ms = 1;
constexpr double tick_decay_ms = 7;  // time constant: a tap, not a beep
constexpr double tick_hz = 1568, off_tick_hz = 1175;

constexpr double level_window_ms = 25;

using section = biquad;

// The two stages of the loudness weighting, made for any rate from their
// analogue prototypes.
section high_shelf(double rate) {
    const double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gain_db / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
            (1 - k / q + k * k) / a0};
}

section low_cut(double rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

}  // namespace

song_plan plan_song(const std::vector<song_word_times>& words) {
    song_plan plan;
    if (words.empty()) return plan;
    // The first word's sound starts at the song's start at the earliest.
    if (words[0].sounds) plan.first_beat_ms = std::max(song_first_beat_ms, words[0].vowel_ms - words[0].sound_from_ms);
    double sound_end = -1e9;  // of the words placed so far, in ms of the song
    int beat = 0;
    for (const song_word_times& w : words) {
        if (w.sounds) {
            const double lead = w.vowel_ms - w.sound_from_ms;
            while (plan.beat_ms(beat) - lead < sound_end + gap_ms) beat += beats_a_number;
            sound_end = plan.beat_ms(beat) - w.vowel_ms + w.sound_to_ms;
        }
        plan.beat.push_back(beat);
        beat += beats_a_number;
    }
    plan.beats = plan.beat.back() + 1;
    return plan;
}

std::vector<float> song_tick(double rate, bool numbers_beat) {
    const double hz = numbers_beat ? tick_hz : off_tick_hz;
    const auto frames = static_cast<size_t>(tick_ms * rate / 1000);
    std::vector<float> tick(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t_ms = static_cast<double>(i) * 1000.0 / rate;
        const double attack = std::min(1.0, t_ms / tick_attack_ms);
        const double fade = std::min(1.0, (tick_ms - t_ms) / 3.0);  // to nothing at its end
        const double phase = 2 * std::numbers::pi * hz * t_ms / 1000;
        // A partial an octave and a fifth up gives it an edge to clap to.
        const double ping = std::sin(phase) + 0.3 * std::sin(3 * phase);
        tick[i] = static_cast<float>(ping * attack * fade * std::exp(-t_ms / tick_decay_ms));
    }
    const double level = song_level(tick.data(), tick.size(), rate);
    if (level > 0)
        for (float& v : tick) v = static_cast<float>(v / level);
    return tick;
}

double song_level(const float* samples, size_t count, double rate) {
    if (count == 0 || rate <= 0) return 0;
    section shelf = high_shelf(rate), cut = low_cut(rate);
    std::vector<double> squares(count);
    for (size_t i = 0; i < count; ++i) {
        const double y = cut.run(shelf.run(samples[i]));
        squares[i] = y * y;
    }
    const auto window = std::max<size_t>(1, static_cast<size_t>(level_window_ms * rate / 1000));
    // A sound shorter than the window is measured over the window all the same.
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < count; ++i) {
        sum += squares[i];
        if (i >= window) sum -= squares[i - window];
        loudest = std::max(loudest, sum);
    }
    return std::sqrt(std::max(0.0, loudest) / static_cast<double>(window));
}
