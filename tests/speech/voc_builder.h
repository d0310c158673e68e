// Small voice files put together byte by byte for the tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

// Blocks land in bytes in the order of the calls, and most methods return the builder so that
// calls can be chained. Values are not checked, which lets tests write malformed blocks on
// purpose.
struct voc_builder {
    std::vector<uint8_t> bytes;

    // Writes the 26-byte header: 20 bytes of id without the string's closing NUL, then three
    // 16-bit words.
    explicit voc_builder(unsigned version = 0x010A) {
        const char* id = "Creative Voice File\x1A";
        bytes.assign(id, id + 20);
        // Offset of the first block, at bytes 20 and 21: right behind this header.
        put16(26);
        put16(version);
        // The validity word, at bytes 24 and 25. For 0x010A: the complement ends in 0xFEF5, adding
        // 0x1234 gives 0x11129, and the mask leaves 0x1129.
        put16((~version + 0x1234u) & 0xFFFFu);
    }
    // Low byte first; bits above the sixteenth are dropped.
    void put16(unsigned v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void put24(unsigned v) {
        put16(v);
        bytes.push_back(static_cast<uint8_t>(v >> 16));
    }
    // One type byte, three size bytes, then the body. The size counts the body alone, so it must
    // stay below 2^24.
    voc_builder& block(int type, const std::vector<uint8_t>& body) {
        bytes.push_back(static_cast<uint8_t>(type));
        put24(static_cast<unsigned>(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        return *this;
    }
    // Type 1: time constant, codec, data.
    voc_builder& sound(int time_constant, int codec, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> body = {static_cast<uint8_t>(time_constant), static_cast<uint8_t>(codec)};
        body.insert(body.end(), data.begin(), data.end());
        return block(1, body);
    }
    // The field holds one less than the length: 4999 with time constant 56 is 5,000 samples of 200
    // microseconds, one second.
    voc_builder& silence(unsigned length_less_one, int time_constant) {
        return block(3, {static_cast<uint8_t>(length_less_one), static_cast<uint8_t>(length_less_one >> 8),
                         static_cast<uint8_t>(time_constant)});
    }
    // The count is of extra plays: 2 makes the blocks up to repeat_end() sound three times.
    voc_builder& repeat(unsigned count) {
        return block(6, {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)});
    }
    voc_builder& repeat_end() { return block(7, {}); }
    // Must come right before the sound block whose format it replaces.
    voc_builder& extended(unsigned time_constant, int codec, bool stereo) {
        return block(8, {static_cast<uint8_t>(time_constant), static_cast<uint8_t>(time_constant >> 8),
                         static_cast<uint8_t>(codec), static_cast<uint8_t>(stereo ? 1 : 0)});
    }
    // Type 9: rate, bits, channels, codec, four reserved bytes, data.
    voc_builder& sound9(unsigned rate, int bits, int channels, int codec, const std::vector<uint8_t>& data) {
        // The rate is in plain Hz, low byte first, and twelve bytes precede the data.
        std::vector<uint8_t> body = {static_cast<uint8_t>(rate),
                                     static_cast<uint8_t>(rate >> 8),
                                     static_cast<uint8_t>(rate >> 16),
                                     static_cast<uint8_t>(rate >> 24),
                                     static_cast<uint8_t>(bits),
                                     static_cast<uint8_t>(channels),
                                     static_cast<uint8_t>(codec),
                                     static_cast<uint8_t>(codec >> 8),
                                     0,
                                     0,
                                     0,
                                     0};
        body.insert(body.end(), data.begin(), data.end());
        return block(9, body);
    }
    // The terminator is a lone type byte with no size, so it cannot go through block().
    voc_builder& end() {
        bytes.push_back(0);
        return *this;
    }
};
