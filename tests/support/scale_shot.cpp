// scale_shot SHOT.png WIDTH HEIGHT OUT.ppm: the program's picture (a --shots
// PNG) as a window of WIDTH x HEIGHT pixels shows it: letterboxed at 4:3
// and scaled the window's way. The real-window tests compare it with a
// screenshot of the window.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/surface/picture_scale.h"
#include "support/png_read.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: scale_shot SHOT.png WIDTH HEIGHT OUT.ppm\n");
        return 2;
    }
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;
    if (!read_png_rgb(argv[1], w, h, rgb)) {
        std::fprintf(stderr, "scale_shot: cannot read %s\n", argv[1]);
        return 1;
    }
    const int out_w = std::atoi(argv[2]), out_h = std::atoi(argv[3]);
    if (out_w <= 0 || out_h <= 0) return 2;
    // The shot's colours as a palette of their own.
    std::vector<uint32_t> palette;
    std::vector<uint8_t> picture(rgb.size());
    for (size_t i = 0; i < rgb.size(); ++i) {
        size_t k = 0;
        while (k < palette.size() && palette[k] != rgb[i]) ++k;
        if (k == palette.size()) {
            if (palette.size() == 256) return 1;
            palette.push_back(rgb[i]);
        }
        picture[i] = static_cast<uint8_t>(k);
    }
    palette.resize(256, 0);
    picture_scaler scaler;
    scaler.configure(w, h, letterbox_4_3(out_w, out_h));
    std::vector<uint32_t> out(static_cast<size_t>(out_w) * out_h, 0);
    scaler.draw(picture.data(), w, palette.data(), {0, 0, w, h}, out.data(), out_w);
    FILE* f = std::fopen(argv[4], "wb");
    if (!f) return 1;
    std::fprintf(f, "P6\n%d %d\n255\n", out_w, out_h);
    for (uint32_t c : out) {
        unsigned char px[3] = {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                               static_cast<unsigned char>(c)};
        std::fwrite(px, 1, 3, f);
    }
    return std::fclose(f) == 0 ? 0 : 1;
}
