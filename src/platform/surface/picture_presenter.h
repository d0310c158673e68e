// What a screen of 32-bit pixels (a window's own, a canvas) shows of the
// palette picture and the pointer over it, kept up to date by drawing only
// what changed: the picture is compared with what the screen shows, and only
// the rectangles that differ are scaled into the screen's pixels. A new
// colour, picture size or screen size draws everything again, bars included.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/surface/picture_scale.h"
#include "platform/surface/pointer_arrow.h"
#include "platform/surface/pixel_rect.h"
#include "platform/surface/surface.h"

class picture_presenter {
public:
    // Turns 0xRRGGBB into the screen's pixel format.
    using colour_map = uint32_t (*)(uint32_t rgb, const void* context);

    // The screen lost what it showed (a new surface, an expose): all of it
    // is drawn next time, its colours mapped again.
    void forget_screen() { repaint_ = remap_ = true; }
    void repaint() { repaint_ = true; }

    // Compares the picture (with the pointer over it) with what a screen of
    // w x h shows; false when there is nothing to draw.
    bool prepare(const surface_view& view, int w, int h, colour_map map, const void* context,
                 const pointer_overlay& pointer = {});

    // Draws what prepare found into the screen's pixels (rows of pitch
    // pixels), black in the screen's format for the bars; returns the
    // rectangles of the screen that changed.
    std::vector<pixel_rect> draw(uint32_t* pixels, int pitch, uint32_t black);

private:
    picture_scaler scaler_;
    std::vector<uint8_t> shown_, composed_;
    uint32_t shown_palette_[256] = {};
    uint32_t mapped_[256] = {};
    bool repaint_ = true, remap_ = true;
    // What prepare found, for draw.
    int screen_w_ = 0, screen_h_ = 0, picture_w_ = 0;
    bool have_picture_ = false;
    std::vector<pixel_rect> changes_;
};
