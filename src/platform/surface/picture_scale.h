// The palette picture on its way to a screen of 32-bit pixels: each colour
// index looked up, the picture enlarged by a whole number of times per axis
// with hard pixel edges, and what is left to the size it is shown at
// smoothed (bilinear, as a graphics card samples a texture). Where the
// enlargement is whole the pixels stay sharp squares and no smoothing
// happens. Works a rectangle at a time, so a small change costs little.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/surface/pixel_rect.h"

// The largest 4:3 rectangle centred in an output of out_w x out_h.
pixel_rect letterbox_4_3(int out_w, int out_h);

// The parts of an output of out_w x out_h outside place (the letterbox
// bars), at most four.
std::vector<pixel_rect> outside_of(int out_w, int out_h, const pixel_rect& place);

class picture_scaler {
public:
    // A picture of src_w x src_h shown at place (in the output's pixels).
    void configure(int src_w, int src_h, const pixel_rect& place);
    int src_w() const { return src_w_; }
    int src_h() const { return src_h_; }
    const pixel_rect& place() const { return place_; }

    // The output pixels that a change of the picture inside src depends on.
    pixel_rect output_of(const pixel_rect& src) const;

    // Writes the output pixels of output_of(src): the picture (rows of
    // src_pitch bytes) through palette (256 colours in the output's format,
    // one byte a channel in any order) into out (rows of out_pitch pixels,
    // the whole output). Returns the rectangle written.
    pixel_rect draw(const uint8_t* picture, int src_pitch, const uint32_t* palette, const pixel_rect& src,
                    uint32_t* out, int out_pitch) const;

private:
    // One output column (or row): the picture pixel it starts at and the
    // weight (0-256) of the next one.
    struct tap {
        int at;
        uint32_t weight;
    };
    static std::vector<tap> taps(int src, int dest);
    void draw_line(const uint8_t* row, const uint32_t* palette, int from, int to, uint32_t* line) const;

    int src_w_ = 0, src_h_ = 0;
    pixel_rect place_;
    std::vector<tap> cols_, rows_;
    mutable std::vector<uint32_t> line_a_, line_b_;
};
