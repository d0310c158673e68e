// Small helpers for the banger, song chart and phone tests: the screenshots a
// headless run writes, and the voices and keys of its trace.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/png_read.h"
#include "support/run_program.h"

namespace songs_test {

// The sixteen colours as a screenshot shows them.
constexpr uint32_t ega_rgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

struct picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
    // How many pixels of the rectangle (corners included) show the colour.
    int count(int left, int top, int right, int bottom, uint32_t colour) const {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) n += at(x, y) == colour;
        return n;
    }
};

inline picture load_png(const std::string& path) {
    picture pic;
    read_png_rgb(path, pic.width, pic.height, pic.rgb);
    return pic;
}

// The file names of the trace's "shot" lines, in order.
inline std::vector<std::string> shots(const program_run& run) {
    std::vector<std::string> out;
    for (const std::string& line : trace_lines(run, "shot ")) {
        std::string name = line.substr(5);
        if (name.find('/') == std::string::npos) name = run.shots_dir + "/" + name;
        out.push_back(name);
    }
    return out;
}

// The shot taken at the first blocking key read after the n-th (0-based)
// trace line that equals `line`; empty when there is none.
inline std::string shot_after(const program_run& run, const std::string& line, int n = 0) {
    int seen = -1;
    for (const std::string& l : run.trace) {
        if (seen < n && l == line)
            ++seen;
        else if (seen == n && l.compare(0, 5, "shot ") == 0) {
            std::string name = l.substr(5);
            return name.find('/') == std::string::npos ? run.shots_dir + "/" + name : name;
        }
    }
    return {};
}

// The voice names played after the first trace line equal to `from` (all when empty).
inline std::vector<std::string> voices_after(const program_run& run, const std::string& from = {}) {
    std::vector<std::string> out;
    bool on = from.empty();
    for (const std::string& l : run.trace) {
        if (!on) {
            on = l == from;
            continue;
        }
        // A voice cut short by a key is noted again when it stops; count it once.
        if (l.compare(0, 6, "voice ") == 0 && !l.ends_with(" cut")) out.push_back(l.substr(6, l.find(' ', 6) - 6));
    }
    return out;
}

inline std::vector<std::string> without(std::vector<std::string> names, const std::string& drop) {
    std::erase(names, drop);
    return names;
}

}  // namespace songs_test
