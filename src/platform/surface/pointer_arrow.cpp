// The arrow drawn over the picture on its way to the screen.
#include <cstring>

#include "platform/surface/pointer_arrow.h"

namespace {

// '#' outline (colour 0, which shows as the background), '.' body (colour 15);
// the tip is the hot spot.
constexpr const char* arrow[] = {
    "#",          "##",          "#.#",     "#..#",     "#...#",    "#....#",    "#.....#",   "#......#", "#.......#",
    "#........#", "#.....#####", "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "     #..#", "      ##",
};

}  // namespace

void paint_pointer_arrow(uint8_t* pixels, int width, int height, int pitch, const pointer_overlay& pointer) {
    if (!pointer.visible || pixels == nullptr) return;
    const int px = pointer.x, py = pointer.y;
    constexpr uint8_t outline = 0, body = 15;
    int rows = static_cast<int>(sizeof arrow / sizeof arrow[0]);
    for (int r = 0; r < rows; ++r) {
        int y = py + r;
        if (y < 0 || y >= height) continue;
        int len = static_cast<int>(std::strlen(arrow[r]));
        for (int c = 0; c < len; ++c) {
            int x = px + c;
            if (x < 0 || x >= width) continue;
            char cell = arrow[r][c];
            if (cell == '#')
                pixels[y * pitch + x] = outline;
            else if (cell == '.')
                pixels[y * pitch + x] = body;
        }
    }
}
