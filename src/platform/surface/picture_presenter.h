// What a screen of 32-bit pixels (a window's own, a canvas) shows of the
// palette picture and the pointer over it, kept up to date by drawing only
// what changed: the picture is compared with what the screen shows, and only
// the rectangles that differ are scaled into the screen's pixels. A new
// colour, picture size or screen size draws everything again, bars included.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/surface/picture_scale.h"
#include "platform/surface/pixel_rect.h"
#include "platform/surface/pointer_arrow.h"
#include "platform/surface/surface.h"

// Turns 0xRRGGBB into a screen's pixel format.
using screen_colour_map = uint32_t (*)(uint32_t rgb, const void* context);

// Controls drawn over the screen, beside the picture or over its edge (the
// touch controls): the presenter draws them again whenever what is under
// them may have changed.
struct screen_overlay {
    bool (*shown)();
    // True once after they came, went or moved: all of the screen is drawn again.
    bool (*layout_changed)();
    // True once after they changed their look.
    bool (*dirty)();
    // Draws them into the screen's pixels; returns the rectangles drawn.
    std::vector<pixel_rect> (*paint)(uint32_t* pixels, int pitch, int w, int h, screen_colour_map map,
                                     const void* context);
};

class picture_presenter {
public:
    using colour_map = screen_colour_map;

    // The screen lost what it showed (a new surface, an expose): all of it
    // is drawn next time, its colours mapped again.
    void forget_screen() { repaint_ = remap_ = true; }
    void repaint() { repaint_ = true; }

    // Compares the picture (with the pointer over it) with what a screen of
    // w x h shows; false when there is nothing to draw.
    bool prepare(const surface_view& view, int w, int h, colour_map map, const void* context,
                 const pointer_overlay& pointer = {}, const screen_overlay* overlay = nullptr);

    // Draws what prepare found into the screen's pixels (rows of pitch
    // pixels), black in the screen's format for the bars; returns the
    // rectangles of the screen that changed.
    std::vector<pixel_rect> draw(uint32_t* pixels, int pitch, uint32_t black);

private:
    picture_scaler scaler_;
    colour_map map_ = nullptr;
    const void* context_ = nullptr;
    const screen_overlay* overlay_ = nullptr;
    bool controls_due_ = false;  // the overlay looks different
    std::vector<uint8_t> shown_, composed_;
    uint32_t shown_palette_[256] = {};
    uint32_t mapped_[256] = {};
    bool repaint_ = true, remap_ = true;
    // What prepare found, for draw.
    int screen_w_ = 0, screen_h_ = 0, picture_w_ = 0;
    bool have_picture_ = false;
    std::vector<pixel_rect> changes_;
};
