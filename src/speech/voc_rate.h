// Bringing a stretch of decoded sound to the rate its voice is played at, a
// piece at a time as the stretch is decoded. Only stretches at a rate other
// than the voice's own pass through here (a file that mixes rates, or one
// above what the output plays): a cheap converter, whose cost follows the
// frames it is given, so that no file can make it work for long.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class voc_rate_converter {
public:
    voc_rate_converter() = default;
    voc_rate_converter(double from_rate, double to_rate, int channels);

    // Appends to out the output frames that these input frames complete.
    // Up: straight lines between input frames; down: the mean of the input
    // frames each output frame spans.
    void convert(const int16_t* in, size_t frames, std::vector<int16_t>& out);
    // Appends what the last input frames still owe, as if the stretch went on
    // level, and starts afresh: the stretch keeps its length.
    void finish(std::vector<int16_t>& out);

private:
    double step_ = 1;       // input frames per output frame
    int channels_ = 1;
    bool started_ = false;
    double at_ = 0;         // up: where the next output frame lies after the last input frame
    double left_ = 0;       // down: input frames still owed to the output frame being summed
    int count_ = 0;
    double sum_[2] = {0, 0};
    int16_t last_[2] = {0, 0};
};
