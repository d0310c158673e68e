// Bringing a stretch of decoded sound to the rate its voice is played at, a
// piece at a time as the stretch is decoded: the stretches of a file that
// mixes rates, one above what the output plays, and a long voice made at the
// output's rate while it plays. Up, the windowed sinc of voc_resample, so
// that speech sounds as the output's own conversion would make it; down
// (only files beyond what the output plays), the mean of each output frame's
// span, whose cost follows the frames it is given.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// voc_resample's filter: its cutoff (scale, in input Nyquists), how far it
// reaches (input frames each side), and its weight at a distance in input frames.
struct voc_sinc_filter {
    double scale = 1;
    double reach = 0;
};
voc_sinc_filter voc_sinc_for(double from_rate, double to_rate);
double voc_sinc_weight(const voc_sinc_filter& filter, double distance);

class voc_rate_converter {
public:
    voc_rate_converter() = default;
    voc_rate_converter(double from_rate, double to_rate, int channels);

    // Appends to out the output frames that these input frames complete.
    // Up: straight lines between input frames; down: the mean of the input
    // frames each output frame spans.
    void convert(const int16_t* in, size_t frames, std::vector<int16_t>& out);
    // Appends what the last input frames still owe (the stretch ends in
    // silence, as voc_resample's does) and starts afresh: the stretch keeps
    // its length.
    void finish(std::vector<int16_t>& out);

private:
    void up(std::vector<int16_t>& out, bool ending);

    double step_ = 1;  // input frames per output frame
    int channels_ = 1;
    double left_ = 0;  // down: input frames still owed to the output frame being summed
    double from_ = 1, to_ = 1;
    voc_sinc_filter filter_;
    struct phase_table* table_ = nullptr;  // up: the filter's weights, shared by converters of one ratio
    std::vector<float> kept_;              // up: the input frames the filter still reaches, interleaved
    size_t kept_from_ = 0;                 // the index of kept_'s first frame in the stretch
    size_t frames_in_ = 0;                 // input frames so far
    size_t next_out_ = 0;                  // the index of the next output frame
    int count_ = 0;
    double sum_[2] = {0, 0};
};
