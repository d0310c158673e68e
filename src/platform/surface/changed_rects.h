// Where a picture of one byte a pixel changed since it was last shown, as a
// few rectangles, so that only those are scaled and sent to the screen.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/surface/pixel_rect.h"

// Tiles of this size are the grain of the rectangles.
constexpr int CHANGE_TILE_W = 16, CHANGE_TILE_H = 8;
// More rectangles than this cost more in per-rectangle overhead than they
// save; they are merged into fewer, larger ones.
constexpr int CHANGE_MAX_RECTS = 32;

// The rectangles covering every pixel that differs between before and after
// (both width x height, rows of width bytes), none where nothing changed.
// They do not overlap and stay inside the picture.
std::vector<pixel_rect> changed_rects(const uint8_t* before, const uint8_t* after, int width, int height);
