// Rate conversion with a Kaiser-windowed sinc: recordings arrive at 44.1 or
// 48 kHz and voice files are made at 22,050 Hz, so the filter must keep what
// is above the new Nyquist frequency from folding back into speech.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "speech/voc.h"
#include "speech/voc_rate.h"

namespace {

constexpr int half_width = 16;    // zero crossings on each side
constexpr int table_steps = 512;  // kernel entries per zero crossing
constexpr double kaiser_beta = 8.0;
constexpr double passband = 0.95;  // of the lower Nyquist frequency

// Sums the power series of the modified Bessel function I0, getting each term from the one before
// by a factor of (x / 2k)². At x = 8, the largest value used here, the last factor is about 0.01,
// so the terms left out are negligible.
double bessel_i0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 40; ++k) {
        const double f = x / (2.0 * k);
        term *= f * f;
        sum += term;
    }
    return sum;
}

// Built on the first call and shared from then on by voc_resample and voc_sinc_weight. Only the
// half at x >= 0 is stored, since the kernel is symmetric.
const std::vector<float>& kernel_table() {
    static const std::vector<float> table = [] {
        std::vector<float> t(half_width * table_steps + 2, 0.0f);
        const double norm = bessel_i0(kaiser_beta);
        for (int i = 0; i <= half_width * table_steps; ++i) {
            const double x = static_cast<double>(i) / table_steps;
            // At zero the quotient would be 0 / 0, so its limit is put in directly.
            const double sinc = i == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            const double r = x / half_width;
            t[i] = static_cast<float>(sinc * bessel_i0(kaiser_beta * std::sqrt(std::max(0.0, 1 - r * r))) / norm);
        }
        return t;
    }();
    return table;
}

// Interpolates linearly between entries: x = -0.501 becomes 256.512, just past halfway from entry
// 256 to 257. The cut-off at 8192 also keeps table[i + 1] within the filled entries.
float kernel(const std::vector<float>& table, double x) {
    x = std::fabs(x) * table_steps;
    const auto i = static_cast<size_t>(x);
    if (i >= static_cast<size_t>(half_width * table_steps)) return 0.0f;
    const float frac = static_cast<float>(x - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * frac;
}

}  // namespace

voc_sinc_filter voc_sinc_for(double from_rate, double to_rate) {
    const double scale = std::min(1.0, to_rate / from_rate) * passband;  // cutoff, in input Nyquists
    return {scale, half_width / scale};
}

double voc_sinc_weight(const voc_sinc_filter& filter, double distance) {
    // The second factor keeps the gain near 1, as a wider kernel adds up more input frames.
    return kernel(kernel_table(), distance * filter.scale) * filter.scale;
}

std::vector<float> voc_resample(const std::vector<float>& samples, int channels, double from_rate, double to_rate) {
    // Written as !(rate > 0) so that NaN is turned away too.
    if (channels < 1 || !(from_rate > 0) || !(to_rate > 0)) return {};
    // Samples of an incomplete last frame are dropped.
    const size_t frames_in = samples.size() / static_cast<size_t>(channels);
    if (from_rate == to_rate)
        return std::vector<float>(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(frames_in * channels));
    const auto frames_out = static_cast<size_t>(std::llround(static_cast<double>(frames_in) * to_rate / from_rate));
    const std::vector<float>& table = kernel_table();
    const double scale = std::min(1.0, to_rate / from_rate) * passband;  // cutoff, in input Nyquists
    const double reach = half_width / scale;                             // input frames each side
    const double step = from_rate / to_rate;
    std::vector<float> out(frames_out * static_cast<size_t>(channels), 0.0f);
    std::vector<double> acc(static_cast<size_t>(channels));
    for (size_t o = 0; o < frames_out; ++o) {
        // Worked out afresh from o, so rounding errors don't pile up over a long sound.
        const double t = static_cast<double>(o) * step;
        // Frames outside the input count as silence; the weights aren't rescaled to make up for
        // them.
        const auto first = static_cast<long long>(std::max(0.0, std::ceil(t - reach)));
        const auto last =
            std::min(static_cast<long long>(frames_in) - 1, static_cast<long long>(std::floor(t + reach)));
        std::fill(acc.begin(), acc.end(), 0.0);
        for (long long k = first; k <= last; ++k) {
            const double w = kernel(table, (t - static_cast<double>(k)) * scale) * scale;
            const float* frame = &samples[static_cast<size_t>(k) * channels];
            for (int c = 0; c < channels; ++c) acc[c] += frame[c] * w;
        }
        for (int c = 0; c < channels; ++c) out[o * channels + c] = static_cast<float>(acc[c]);
    }
    return out;
}
