// A take is cut where the voice starts and stops, judged against the take's
// own background noise, and brought to the loudness the shipped voices have
// (-20 dBFS RMS, the peak held at -1 dBFS), so a parent's voice is neither
// louder nor softer than the rest of the pack.
#include "studio/studio_take.h"

#include <algorithm>
#include <cmath>

#include "speech/voc.h"

namespace {

constexpr double window_seconds = 0.010;
constexpr double silence_floor = 0.00316;  // -50 dBFS: quieter than this is silence
constexpr double above_noise = 3.16;       // a voice stands 10 dB over the room
constexpr double below_loudest = 0.178;    // and never needs to be within 15 dB of the loudest part
constexpr int held_windows = 3;            // 30 ms: a key's click is shorter than a word
constexpr double lead_seconds = 0.040;     // soft starts of words ("f", "h") come before the level rises
constexpr double tail_seconds = 0.100;     // and endings fade out after it falls
constexpr double fade_in_seconds = 0.005;
constexpr double fade_out_seconds = 0.010;
constexpr double target_rms = 0.1;    // -20 dBFS
constexpr double peak_limit = 0.891;  // -1 dBFS
constexpr int clip_level = 32700;

std::vector<double> window_levels(const std::vector<float>& s, size_t window) {
    std::vector<double> levels;
    for (size_t at = 0; at < s.size(); at += window) {
        const size_t end = std::min(s.size(), at + window);
        double sum = 0;
        for (size_t i = at; i < end; ++i) sum += static_cast<double>(s[i]) * s[i];
        levels.push_back(std::sqrt(sum / static_cast<double>(end - at)));
    }
    return levels;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const auto k = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

// First and last windows of the sound that stays above threshold long enough
// to be a voice; false when there is none.
bool find_voice(const std::vector<double>& levels, double threshold, size_t* first, size_t* last) {
    bool found = false;
    size_t run = 0;
    for (size_t w = 0; w < levels.size(); ++w) {
        run = levels[w] >= threshold ? run + 1 : 0;
        if (run >= static_cast<size_t>(held_windows) || (run > 0 && run == levels.size())) {
            if (!found) *first = w + 1 - run;
            found = true;
            *last = w;
        }
    }
    return found;
}

}  // namespace

studio_take finish_take(const std::vector<int16_t>& raw, int rate) {
    studio_take take;
    if (raw.empty() || rate <= 0) return take;
    const auto clipped = static_cast<size_t>(
        std::count_if(raw.begin(), raw.end(), [](int16_t v) { return v >= clip_level || v <= -clip_level; }));
    take.clipped = clipped > std::max<size_t>(3, raw.size() / 1000);

    // A microphone's DC offset would count as sound and shift the cut.
    double mean = 0;
    for (int16_t v : raw) mean += v;
    mean /= static_cast<double>(raw.size());
    std::vector<float> s(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) s[i] = static_cast<float>((raw[i] - mean) / 32768.0);
    if (rate != studio_voice_rate) s = voc_resample(s, 1, rate, studio_voice_rate);

    const auto window = static_cast<size_t>(window_seconds * studio_voice_rate);
    const std::vector<double> levels = window_levels(s, window);
    const double loudest = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    if (loudest < silence_floor) return take;
    double threshold = std::max(silence_floor, percentile(levels, 0.2) * above_noise);
    threshold = std::min(threshold, loudest * below_loudest);
    size_t first = 0, last = 0;
    if (!find_voice(levels, threshold, &first, &last)) return take;

    const auto lead = static_cast<size_t>(lead_seconds * studio_voice_rate);
    const auto tail = static_cast<size_t>(tail_seconds * studio_voice_rate);
    const size_t begin = first * window > lead ? first * window - lead : 0;
    const size_t end = std::min(s.size(), (last + 1) * window + tail);
    std::vector<float> cut(s.begin() + static_cast<std::ptrdiff_t>(begin),
                           s.begin() + static_cast<std::ptrdiff_t>(end));

    // Fades keep the cut ends from clicking.
    const auto fade_in = std::min(cut.size() / 2, static_cast<size_t>(fade_in_seconds * studio_voice_rate));
    const auto fade_out = std::min(cut.size() / 2, static_cast<size_t>(fade_out_seconds * studio_voice_rate));
    for (size_t i = 0; i < fade_in; ++i) cut[i] *= static_cast<float>(i) / static_cast<float>(fade_in);
    for (size_t i = 0; i < fade_out; ++i)
        cut[cut.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade_out);

    double sum = 0, peak = 0;
    for (float v : cut) {
        sum += static_cast<double>(v) * v;
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
    }
    const double rms = std::sqrt(sum / static_cast<double>(cut.size()));
    double gain = rms > 0 ? target_rms / rms : 1;
    if (peak * gain > peak_limit) gain = peak_limit / peak;

    take.samples.resize(cut.size());
    for (size_t i = 0; i < cut.size(); ++i) {
        const double v = std::clamp(static_cast<double>(cut[i]) * gain * 32767.0, -32767.0, 32767.0);
        take.samples[i] = static_cast<int16_t>(std::lround(v));
    }
    take.heard = true;
    return take;
}

double meter_level(const int16_t* samples, size_t count) {
    int peak = 0;
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    if (peak == 0) return 0;
    const double db = 20 * std::log10(peak / 32767.0);
    return std::clamp((db + 60) / 60, 0.0, 1.0);
}
