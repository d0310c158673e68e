#include "speech/voc_rate.h"

#include <algorithm>
#include <cmath>

voc_rate_converter::voc_rate_converter(double from_rate, double to_rate, int channels)
    : step_(from_rate / to_rate),
      channels_(channels),
      left_(from_rate / to_rate),
      from_(from_rate),
      to_(to_rate),
      filter_(voc_sinc_for(from_rate, to_rate)) {}

// The filter's weights for an output frame whose position falls a fraction
// phase / phases past an input frame, for the input frames from -reach_frames
// to +reach_frames around it: made the first time a phase is needed, and
// kept for every converter of the same ratio, so that a long voice costs a
// few multiplications a frame and a file of many stretches cannot make the
// filter be worked out again and again.
struct phase_table {
    static constexpr int phases = 512;
    double from = 0, to = 0;
    int reach_frames = 0;
    std::vector<float> weights;  // phases rows of 2 * reach_frames + 1
    std::vector<bool> made;

    const float* row(int phase, const voc_sinc_filter& filter) {
        const auto width = static_cast<size_t>(2 * reach_frames + 1);
        float* r = &weights[static_cast<size_t>(phase) * width];
        if (!made[static_cast<size_t>(phase)]) {
            const double frac = static_cast<double>(phase) / phases;
            for (int j = -reach_frames; j <= reach_frames; ++j)
                r[j + reach_frames] = static_cast<float>(voc_sinc_weight(filter, frac - j));
            made[static_cast<size_t>(phase)] = true;
        }
        return r;
    }
};

namespace {

int16_t to_sample(double v) { return static_cast<int16_t>(std::clamp(std::nearbyint(v), -32768.0, 32767.0)); }

phase_table* table_for(double from, double to, const voc_sinc_filter& filter) {
    static phase_table tables[8];
    static size_t next_free = 0;
    for (phase_table& t : tables)
        if (t.from == from && t.to == to) return &t;
    phase_table& t = tables[next_free++ % 8];
    t.from = from;
    t.to = to;
    t.reach_frames = static_cast<int>(std::ceil(filter.reach)) + 1;
    t.weights.assign(static_cast<size_t>(phase_table::phases) * static_cast<size_t>(2 * t.reach_frames + 1), 0.0f);
    t.made.assign(phase_table::phases, false);
    return &t;
}

}  // namespace

// Output frame o lies at input position o * step; it is made once every input
// frame the filter reaches from there has come (or, ending, with those there
// are), as voc_resample makes it from the whole stretch.
void voc_rate_converter::up(std::vector<int16_t>& out, bool ending) {
    const auto ch = static_cast<size_t>(channels_);
    const size_t last_out =
        ending ? static_cast<size_t>(std::llround(static_cast<double>(frames_in_) * to_ / from_)) : SIZE_MAX;
    if (!table_ || table_->from != from_ || table_->to != to_) table_ = table_for(from_, to_, filter_);
    const int reach = table_->reach_frames;
    const auto in = static_cast<long long>(frames_in_);
    for (; next_out_ < last_out; ++next_out_) {
        const double t = static_cast<double>(next_out_) * step_;
        auto centre = static_cast<long long>(std::floor(t));
        int phase = static_cast<int>(std::lround((t - static_cast<double>(centre)) * phase_table::phases));
        if (phase == phase_table::phases) {
            phase = 0;
            ++centre;
        }
        if (!ending && centre + reach >= in) break;
        const float* w = table_->row(phase, filter_) + reach;
        const long long first = std::max(centre - reach, 0LL);
        const long long last = std::min(centre + reach, in - 1);
        const float* weights = w + (first - centre);
        const float* frames = &kept_[(static_cast<size_t>(first) - kept_from_) * ch];
        const long long n = last - first + 1;
        float left = 0, right = 0;
        if (ch == 1) {
            for (long long j = 0; j < n; ++j) left += frames[j] * weights[j];
            out.push_back(to_sample(left));
        } else {
            for (long long j = 0; j < n; ++j) {
                left += frames[2 * j] * weights[j];
                right += frames[2 * j + 1] * weights[j];
            }
            out.push_back(to_sample(left));
            out.push_back(to_sample(right));
        }
    }
    // What no later output frame reaches is let go.
    const auto needed = static_cast<long long>(std::floor(static_cast<double>(next_out_) * step_)) - reach;
    if (needed > static_cast<long long>(kept_from_) + 4096) {
        const size_t drop = std::min(static_cast<size_t>(needed) - kept_from_, kept_.size() / ch);
        kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(drop * ch));
        kept_from_ += drop;
    }
}

void voc_rate_converter::convert(const int16_t* in, size_t frames, std::vector<int16_t>& out) {
    const auto ch = static_cast<size_t>(channels_);
    if (step_ == 1) {
        out.insert(out.end(), in, in + frames * ch);
        return;
    }
    if (step_ < 1) {
        kept_.insert(kept_.end(), in, in + frames * ch);
        frames_in_ += frames;
        up(out, false);
        return;
    }
    for (size_t i = 0; i < frames; ++i) {
        const int16_t* frame = in + i * ch;
        for (size_t c = 0; c < ch; ++c) sum_[c] += frame[c];
        ++count_;
        if ((left_ -= 1) <= 0) {
            for (size_t c = 0; c < ch; ++c) {
                out.push_back(to_sample(sum_[c] / count_));
                sum_[c] = 0;
            }
            count_ = 0;
            left_ += step_;
        }
    }
}

void voc_rate_converter::finish(std::vector<int16_t>& out) {
    const auto ch = static_cast<size_t>(channels_);
    if (step_ < 1 && frames_in_ > 0) {
        up(out, true);
    } else if (step_ > 1 && count_ > 0) {
        for (size_t c = 0; c < ch; ++c) out.push_back(to_sample(sum_[c] / count_));
    }
    *this = voc_rate_converter(from_, to_, channels_);
}
