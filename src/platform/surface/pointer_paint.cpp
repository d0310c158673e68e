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

}  // namespace

void pointer_paint(uint32_t* pixels, int width, int height, int pitch_pixels) {
    if (!pointer_visible() || pixels == nullptr) return;
    surface_view view = surface_current();
    uint32_t outline = view.palette[0];
    uint32_t body = view.palette[15];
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
