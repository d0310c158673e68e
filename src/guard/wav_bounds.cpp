#include "guard/wav_bounds.h"

#include <cstdint>
#include <cstring>

namespace {

uint32_t get32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

void put32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(v >> (8 * i));
}

}  // namespace

std::vector<char> wav_within_size(const char* data, size_t size) {
    // Where the chunks start: after the RIFF header, or (a form SDL reads
    // too) after a bare "WAVE" with no RIFF header before it.
    size_t at;
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
        at = 12;
    else if (size >= 4 && std::memcmp(data, "WAVE", 4) == 0)
        at = 4;
    else
        return std::vector<char>(data, data + size);
    std::vector<char> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    out.reserve(size + 8);
    while (size - at >= 8) {
        const size_t room = size - at - 8;
        const uint32_t claimed = get32(data + at + 4);
        const size_t length = claimed > room ? room : claimed;
        const size_t header = out.size();
        out.insert(out.end(), data + at, data + at + 8 + length);
        put32(out.data() + header + 4, static_cast<uint32_t>(length));
        at += 8 + length;
        if (length % 2 && at < size) out.push_back(data[at++]);  // the pad byte after an odd chunk
    }
    put32(out.data() + 4, static_cast<uint32_t>(out.size() - 8));
    return out;
}
