// Writing voice files: 16-bit mono sound in "new sound data" blocks.
#include <algorithm>

#include "speech/voc.h"

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put24(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v);
    out.push_back(static_cast<uint8_t>(v >> 16));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v);
    put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> voc_encode(const int16_t* samples, size_t frames, int rate) {
    static const char identity[] = "Creative Voice File\x1A";
    std::vector<uint8_t> out(identity, identity + 20);
    const uint32_t version = 0x0114;
    put16(out, voc_header_size);
    put16(out, version);
    put16(out, (~version + 0x1234u) & 0xFFFFu);
    // A block's size field has 24 bits; longer sounds take several blocks.
    const size_t per_block = (0xFFFFFF - 12) / 2;
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(per_block, frames - done);
        out.push_back(9);
        put24(out, static_cast<uint32_t>(12 + 2 * n));
        put32(out, static_cast<uint32_t>(rate));
        out.push_back(16);  // bits per sample
        out.push_back(1);   // channels
        put16(out, 4);      // 16-bit signed PCM
        put32(out, 0);      // reserved
        for (size_t i = 0; i < n; ++i) put16(out, static_cast<uint16_t>(samples[done + i]));
        done += n;
    }
    out.push_back(0);  // terminator
    return out;
}
