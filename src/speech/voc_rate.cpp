#include "speech/voc_rate.h"

#include <algorithm>
#include <cmath>

voc_rate_converter::voc_rate_converter(double from_rate, double to_rate, int channels)
    : step_(from_rate / to_rate), channels_(channels), left_(from_rate / to_rate)
{
}

namespace {

int16_t to_sample(double v) { return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L)); }

} // namespace

void voc_rate_converter::convert(const int16_t* in, size_t frames, std::vector<int16_t>& out)
{
    const auto ch = static_cast<size_t>(channels_);
    if (step_ == 1) {
        out.insert(out.end(), in, in + frames * ch);
        return;
    }
    for (size_t i = 0; i < frames; ++i) {
        const int16_t* frame = in + i * ch;
        if (step_ < 1) {
            // Output frames at [0, 1) past the last input frame lie on the line to this one.
            if (started_) {
                for (; at_ < 1; at_ += step_)
                    for (size_t c = 0; c < ch; ++c)
                        out.push_back(to_sample(last_[c] + (frame[c] - last_[c]) * at_));
                at_ -= 1;
            }
            started_ = true;
            std::copy(frame, frame + ch, last_);
            continue;
        }
        for (size_t c = 0; c < ch; ++c)
            sum_[c] += frame[c];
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

void voc_rate_converter::finish(std::vector<int16_t>& out)
{
    const auto ch = static_cast<size_t>(channels_);
    if (step_ < 1 && started_) {
        for (; at_ < 1; at_ += step_)
            out.insert(out.end(), last_, last_ + ch);
    } else if (step_ > 1 && count_ > 0) {
        for (size_t c = 0; c < ch; ++c)
            out.push_back(to_sample(sum_[c] / count_));
    }
    *this = voc_rate_converter(step_, 1, channels_);
}
