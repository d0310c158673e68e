/*
 * Compares two pictures one band of tile rows at a time, marks the tile columns that differ and
 * turns each run of marked tiles into a rectangle. Rectangles that reach a band's bottom row stay
 * open, so that the next band can lengthen them instead of adding new ones. A coarser list of one
 * rectangle a band is built alongside; it replaces the fine list when that grows past the limit,
 * and a single enclosing rectangle is the last resort.
 */
#include "platform/surface/changed_rects.h"

#include <cstring>

std::vector<pixel_rect> changed_rects(const uint8_t* before, const uint8_t* after, int width, int height) {
    std::vector<pixel_rect> out;
    if (width <= 0 || height <= 0) return out;
    // Rounds up so that a narrower last column gets a tile too: a width of 20 gives (20 + 15) / 16
    // = 2 tiles, the second 4 pixels wide.
    const int tiles = (width + CHANGE_TILE_W - 1) / CHANGE_TILE_W;
    std::vector<uint8_t> marked(static_cast<size_t>(tiles));
    // Rectangles reaching down to the band being looked at: a run of the
    // same columns there makes them taller instead of adding one.
    std::vector<size_t> open, still_open;
    // One rectangle a band of rows, for when the tiles make too many.
    std::vector<pixel_rect> bands;
    for (int y0 = 0; y0 < height; y0 += CHANGE_TILE_H) {
        const int y1 = std::min(height, y0 + CHANGE_TILE_H);
        std::fill(marked.begin(), marked.end(), 0);
        // The first and last changed rows trim the band's rectangles in height; -1 means that no
        // row has changed.
        int first_row = -1, last_row = -1;
        for (int y = y0; y < y1; ++y) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width);
            const uint8_t* a = before + at;
            const uint8_t* b = after + at;
            if (std::memcmp(a, b, static_cast<size_t>(width)) == 0) continue;  // most rows
            if (first_row < 0) first_row = y;
            last_row = y;
            for (int t = 0; t < tiles; ++t) {
                if (marked[static_cast<size_t>(t)]) continue;
                const int x = t * CHANGE_TILE_W;
                // The last tile is cut at the picture's edge, or the comparison would run on into
                // the next row.
                const int n = std::min(CHANGE_TILE_W, width - x);
                if (std::memcmp(a + x, b + x, static_cast<size_t>(n)) != 0) marked[static_cast<size_t>(t)] = 1;
            }
        }
        still_open.clear();
        if (first_row >= 0) {
            pixel_rect band;
            for (int t = 0; t < tiles;) {
                if (!marked[static_cast<size_t>(t)]) {
                    ++t;
                    continue;
                }
                int end = t;
                while (end < tiles && marked[static_cast<size_t>(end)]) ++end;
                const int x = t * CHANGE_TILE_W;
                // Every run in a band gets the same height, from the band's first changed row to
                // its last, even if its own tiles changed in fewer rows.
                const pixel_rect r{x, first_row, std::min(width, end * CHANGE_TILE_W) - x, last_row - first_row + 1};
                band = rect_union(band, r);
                // Stands for "nothing to extend", and is also the index a new rectangle gets from
                // push_back, so it is right for still_open either way.
                size_t index = out.size();
                for (size_t i : open) {
                    pixel_rect& above = out[i];
                    // Joins only an exact match of columns with no gap between. A tile changed in
                    // rows 5 to 9 gives height 3 in the first band, then grows by 2 to height 5.
                    if (above.x == r.x && above.w == r.w && above.bottom() == r.y) {
                        above.h += r.h;
                        index = i;
                        break;
                    }
                }
                if (index == out.size()) out.push_back(r);
                // A rectangle that stops short of the band's last row can't touch the next band,
                // so it is dropped from the search.
                if (last_row == y1 - 1) still_open.push_back(index);
                t = end;
            }
            bands.push_back(band);
        }
        // Runs for unchanged bands too: still_open is then empty, which closes every rectangle
        // above the gap.
        open.swap(still_open);
    }
    if (static_cast<int>(out.size()) <= CHANGE_MAX_RECTS) return out;
    // Too many: one rectangle a band, bands that touch joined.
    std::vector<pixel_rect> merged;
    for (const pixel_rect& b : bands) {
        // Bands are stored from top to bottom, so only the last merged one can touch the next.
        if (!merged.empty() && merged.back().bottom() == b.y)
            merged.back() = rect_union(merged.back(), b);
        else
            merged.push_back(b);
    }
    if (static_cast<int>(merged.size()) <= CHANGE_MAX_RECTS) return merged;
    pixel_rect all;
    for (const pixel_rect& r : merged) all = rect_union(all, r);
    return {all};
}
