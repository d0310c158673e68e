/*
 * Decodes a PNG through libpng's simplified API into packed 24-bit colours.
 */
#include "support/png_read.h"

#include <png.h>

bool read_png_rgb(const std::string& path, int& width, int& height, std::vector<uint32_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
    // The outputs are first touched here, after both libpng steps have succeeded.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Three bytes make one value: 0x12, 0x34, 0x56 become 0x123456.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
    return true;
}
