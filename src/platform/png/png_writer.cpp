// Screenshots: the framebuffer through its palette as an 8-bit RGB PNG.
#include "platform/surface/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "guard/output_file.h"

namespace {

// libpng's own handlers print to standard error; the caller reports instead.
void png_failed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// A warning is dropped and the write goes on; only an error ends it.
void png_warned(png_structp, png_const_charp) {}

}  // namespace

bool write_png(const char* path, const surface_view& view, std::string* problem) {
    if (!view.pixels || view.width <= 0 || view.height <= 0) return false;
    std::string why;
    FILE* f = open_output_stream(path, &why);
    if (!f) {
        if (problem) *problem = why;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers both failures, as it stays null when png could not be made; the destroy
    // call accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        return false;
    }
    // Allocated before setjmp, so a jump back from libpng skips neither its construction nor its
    // destructor. A width of 320 gives 960 bytes.
    std::vector<png_byte> row(static_cast<size_t>(view.width) * 3);
    // Returns 0 when set; an error in the libpng calls below comes back here with 1 through
    // png_failed, and the partial file is removed.
    if (setjmp(png_jmpbuf(png))) {
        // Saved because the cleanup calls may change errno.
        const int error = errno;
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(path);
        errno = error;
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(view.width), static_cast<png_uint_32>(view.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < view.height; ++y) {
        // Rows lie width bytes apart, with no padding, one palette index a byte.
        const uint8_t* src = view.pixels + static_cast<size_t>(y) * view.width;
        for (int x = 0; x < view.width; ++x) {
            uint32_t rgb = view.palette[src[x]];
            // The casts keep the low 8 bits: 0xAA5500 gives AA, 55, 00.
            row[3 * x] = static_cast<png_byte>(rgb >> 16);
            row[3 * x + 1] = static_cast<png_byte>(rgb >> 8);
            row[3 * x + 2] = static_cast<png_byte>(rgb);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
    const int error = errno;
    // fclose stands first so that the stream is closed even after a failed flush.
    const bool ok = std::fclose(f) == 0 && flushed;
    if (!ok) {
        std::remove(path);
        errno = flushed ? errno : error;
    }
    return ok;
}
