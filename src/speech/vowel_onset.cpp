// The vowel is where three things first hold together for a while: the low
// band (100-900 Hz, where a vowel's first formant and its pitch lie) is
// periodic, it is nearly as strong as anywhere in the word, and the band of
// the second formant (1-3.5 kHz) sounds too. A fricative or a burst has
// little low band and no pitch; a nasal or a voiced "z" has pitch in the low
// band but next to nothing of the second formant.
#include "speech/vowel_onset.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "speech/biquad.h"

namespace {

constexpr double hop_ms = 5;
constexpr double energy_window_ms = 10;
constexpr double pitch_window_ms = 30;
constexpr double shortest_period_ms = 2;   // 500 Hz: above any speaking pitch
constexpr double longest_period_ms = 14;   // 70 Hz: below it
constexpr double periodic_enough = 0.6;    // normalised autocorrelation of a voiced frame
constexpr double low_band_within_db = 10;  // of the word's strongest voiced frame
constexpr double formant_within_db = 18;
constexpr double rise_within_db = 20, rise_formant_within_db = 24;
constexpr int held_frames = 3;            // 15 ms: a click or a single period is no vowel
constexpr double loudness_within_db = 9;  // the fallback for a word with no voiced frame

biquad butterworth(double hz, double rate, bool high) {
    const double w = 2 * std::numbers::pi * std::min(hz, rate * 0.45) / rate;
    const double alpha = std::sin(w) / std::numbers::sqrt2;
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    biquad f;
    if (high) {
        f.b0 = f.b2 = (1 + c) / 2 / a0;
        f.b1 = -(1 + c) / a0;
    } else {
        f.b0 = f.b2 = (1 - c) / 2 / a0;
        f.b1 = (1 - c) / a0;
    }
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

// The signal through a band pass from low_hz to high_hz, of as many
// second-order sections on each side as asked.
std::vector<double> band(const std::vector<double>& x, double rate, double low_hz, double high_hz, int sections) {
    std::vector<double> y = x;
    for (int k = 0; k < sections; ++k) {
        biquad h = butterworth(low_hz, rate, true), l = butterworth(high_hz, rate, false);
        for (double& v : y) v = l.run(h.run(v));
    }
    return y;
}

double mean_square(const std::vector<double>& s, size_t from, size_t to) {
    to = std::min(to, s.size());
    if (from >= to) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
    return sum / static_cast<double>(to - from);
}

// The strongest normalised autocorrelation over the speaking pitches, at a
// local peak, of s[from, to).
double periodicity(const std::vector<double>& s, size_t from, size_t to, double rate) {
    to = std::min(to, s.size());
    const auto shortest = static_cast<size_t>(shortest_period_ms * rate / 1000);
    const auto longest = static_cast<size_t>(std::ceil(longest_period_ms * rate / 1000));
    if (to <= from || to - from <= longest + 1 || shortest < 1) return 0;
    auto at_lag = [&](size_t lag) {
        double dot = 0, a = 0, b = 0;
        for (size_t i = from; i + lag < to; ++i) {
            dot += s[i] * s[i + lag];
            a += s[i] * s[i];
            b += s[i + lag] * s[i + lag];
        }
        return a > 0 && b > 0 ? dot / std::sqrt(a * b) : 0.0;
    };
    double best = 0, before = at_lag(shortest - 1), here = at_lag(shortest);
    for (size_t lag = shortest; lag <= longest; ++lag) {
        const double after = at_lag(lag + 1);
        if (here >= before && here >= after) best = std::max(best, here);
        before = here;
        here = after;
    }
    return best;
}

double below(double db) { return std::pow(10.0, -db / 10); }

}  // namespace

double vowel_onset_ms(const std::vector<int16_t>& samples, int channels, double rate) {
    if (channels < 1 || rate <= 0) return -1;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    std::vector<double> mono(frames);
    bool sound = false;
    for (size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < channels; ++c) sum += samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        mono[f] = sum / channels / 32768.0;
        sound = sound || mono[f] != 0;
    }
    if (!sound) return -1;

    const std::vector<double> low = band(mono, rate, 100, 900, 2);
    // Steep below: a nasal's strong hum under 500 Hz must not reach it.
    const std::vector<double> formant = band(mono, rate, 1000, 3500, 3);
    const std::vector<double> whole = band(mono, rate, 60, rate / 2, 1);
    // The low band thinned to about 4 kHz, which still holds it whole, for
    // the pitch search.
    const auto step = std::max<size_t>(1, static_cast<size_t>(rate / 4000));
    std::vector<double> thinned;
    for (size_t i = 0; i < low.size(); i += step) thinned.push_back(low[i]);
    const double thinned_rate = rate / static_cast<double>(step);

    const auto hop = std::max<size_t>(1, static_cast<size_t>(hop_ms * rate / 1000));
    const auto window = static_cast<size_t>(energy_window_ms * rate / 1000);
    const auto pitch_half = static_cast<size_t>(pitch_window_ms / 2 * thinned_rate / 1000);
    struct frame {
        double low, formant, whole;
        bool voiced;
    };
    std::vector<frame> f;
    for (size_t at = 0; at < frames; at += hop) {
        frame fr{mean_square(low, at, at + window), mean_square(formant, at, at + window),
                 mean_square(whole, at, at + window), false};
        const auto centre = static_cast<size_t>(static_cast<double>(at + window / 2) / static_cast<double>(step));
        const size_t from = centre > pitch_half ? centre - pitch_half : 0;
        fr.voiced = fr.low > 0 && periodicity(thinned, from, centre + pitch_half, thinned_rate) >= periodic_enough;
        f.push_back(fr);
    }
    auto ms_of = [&](size_t k) { return static_cast<double>(k * hop) * 1000.0 / rate; };

    // The word's strongest vowel sets the measure: the strongest formant of
    // its voiced frames, then the strongest low band among those that carry
    // it (a nasal's hum may be stronger still).
    double low_ref = 0, formant_ref = 0;
    for (const frame& fr : f)
        if (fr.voiced) formant_ref = std::max(formant_ref, fr.formant);
    for (const frame& fr : f)
        if (fr.voiced && fr.formant >= formant_ref * below(formant_within_db)) low_ref = std::max(low_ref, fr.low);
    if (low_ref > 0) {
        int run = 0;
        for (size_t k = 0; k < f.size(); ++k) {
            const bool vowel = f[k].voiced && f[k].low >= low_ref * below(low_band_within_db) &&
                               f[k].formant >= formant_ref * below(formant_within_db);
            run = vowel ? run + 1 : 0;
            if (run < held_frames) continue;
            // A vowel that swells into its strength starts where its voice
            // does: back over the frames that still carry the formant.
            size_t first = k + 1 - held_frames;
            while (first > 0 && f[first - 1].voiced && f[first - 1].low >= low_ref * below(rise_within_db) &&
                   f[first - 1].formant >= formant_ref * below(rise_formant_within_db))
                --first;
            return ms_of(first);
        }
    }
    // No vowel to be sure of (a whisper, a tone): where the word gets loud,
    // in the low band when it has one.
    const bool has_low = std::any_of(f.begin(), f.end(), [](const frame& fr) { return fr.low > 0; });
    double loudest = 0;
    for (const frame& fr : f) loudest = std::max(loudest, has_low ? fr.low : fr.whole);
    if (loudest <= 0) return 0;
    for (size_t k = 0; k < f.size(); ++k)
        if ((has_low ? f[k].low : f[k].whole) >= loudest * below(loudness_within_db)) return ms_of(k);
    return 0;
}
