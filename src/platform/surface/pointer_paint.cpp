// The arrow drawn over the picture on its way to the screen.
#include <cstring>

#include "platform/input/pointer.h"
#include "platform/surface/surface.h"

namespace {

// '#' outline (colour 0, which shows as the background), '.' body (colour 15);
// the tip is the hot spot.
constexpr const char* arrow[] = {
    "#",
    "##",
    "#.#",
    "#..#",
    "#...#",
    "#....#",
    "#.....#",
    "#......#",
    "#.......#",
    "#........#",
    "#.....#####",
    "#..#..#",
    "#.# #..#",
    "##  #..#",
    "#    #..#",
    "     #..#",
    "      ##",
};

// Paints the arrow, when visible, into a picture of any pixel type.
template <typename Pixel>
void paint_arrow(Pixel* pixels, int width, int height, int pitch_pixels, Pixel outline, Pixel body) {
    if (!pointer_visible() || pixels == nullptr) return;
    int px, py;
    pointer_position(&px, &py);
    int rows = static_cast<int>(sizeof arrow / sizeof arrow[0]);
    for (int r = 0; r < rows; ++r) {
        int y = py + r;
        if (y < 0 || y >= height) continue;
        int len = static_cast<int>(std::strlen(arrow[r]));
        for (int c = 0; c < len; ++c) {
            int x = px + c;
            if (x < 0 || x >= width) continue;
            char cell = arrow[r][c];
            if (cell == '#') pixels[y * pitch_pixels + x] = outline;
            else if (cell == '.') pixels[y * pitch_pixels + x] = body;
        }
    }
}

}  // namespace

void pointer_paint(uint32_t* pixels, int width, int height, int pitch_pixels) {
    surface_view view = surface_current();
    paint_arrow(pixels, width, height, pitch_pixels, view.palette[0], view.palette[15]);
}

void pointer_paint_indices(uint8_t* pixels, int width, int height, int pitch) {
    paint_arrow<uint8_t>(pixels, width, height, pitch, 0, 15);
}
