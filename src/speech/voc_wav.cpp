// WAV reading and writing. A recorder may leave the data chunk's size at 0 or
// 0xFFFFFFFF when it was stopped abruptly: the data then runs to the end of the file.
#include "speech/voc_wav.h"

#include <cstring>

namespace {

// Little-endian: the lowest byte comes first. The bytes 44 AC 00 00 give get16 0xAC44, and get32
// then makes 44100 of them.
uint32_t get16(const uint8_t* p) { return p[0] | p[1] << 8; }
uint32_t get32(const uint8_t* p) { return get16(p) | get16(p + 2) << 16; }

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v);
    put16(out, v >> 16);
}

constexpr uint32_t tag_pcm = 1;
constexpr uint32_t tag_float = 3;
constexpr uint32_t tag_extensible = 0xFFFE;

}  // namespace

// Walks the chunks, checks the format, then turns each sample into a float. The walk stops at the
// data chunk, so a format chunk that comes after it is not seen and the file fails. Nothing in out
// changes until every check has passed.
bool wav_read(const std::vector<uint8_t>& bytes, wav_audio& out, std::string& error) {
    const uint8_t* d = bytes.data();
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    uint32_t tag = 0, channels = 0, rate = 0, bits = 0, align = 0;
    bool have_format = false;
    const uint8_t* data = nullptr;
    size_t data_size = 0;
    // A chunk's odd length is padded by one byte, which the last chunk may lack:
    // pos can then stand past the end.
    for (size_t pos = 12; pos <= size && size - pos >= 8;) {
        const uint8_t* chunk = d + pos;
        // The loop condition has made sure of the 8 header bytes, so this subtraction cannot wrap
        // below zero.
        const size_t room = size - pos - 8;
        size_t len = get32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (len < 16 || len > room) {
                error = "broken format chunk";
                return false;
            }
            tag = get16(chunk + 8);
            channels = get16(chunk + 10);
            rate = get32(chunk + 12);
            align = get16(chunk + 20);
            bits = get16(chunk + 22);
            if (tag == tag_extensible) {
                // The real format tag sits 24 bytes into the chunk's body; a length of 40, already
                // known to fit the file, keeps that read inside the chunk. It replaces the tag, so
                // the checks below treat both layouts alike.
                if (len < 40) {
                    error = "broken extensible format chunk";
                    return false;
                }
                tag = get16(chunk + 32);  // the sub-format's first two bytes
            }
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Any length past the end of the file is cut to what is there, which keeps the sample
            // loop inside the buffer.
            if (len == 0 || len > room) len = room;
            data = chunk + 8;
            data_size = len;
            break;
        }
        if (len > room) break;
        // A chunk of 5 bytes moves pos by 8 + 5 + 1 = 14. As len is at most room here, pos passes
        // the end by one byte at the most.
        pos += 8 + len + (len & 1);
    }
    if (!have_format) {
        error = "no format chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    const bool pcm = tag == tag_pcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool fp = tag == tag_float && (bits == 32 || bits == 64);
    if (!pcm && !fp) {
        error = "unsupported sample format (" + std::to_string(bits) + "-bit, format " + std::to_string(tag) + ")";
        return false;
    }
    const uint32_t width = bits / 8;
    // The block size must hold one sample of every channel, which also rules out dividing by zero
    // below. A larger block is accepted, and its spare bytes are skipped.
    if (channels < 1 || channels > 64 || rate < 1000 || rate > 768000 || align < width * channels) {
        error = "unusable channel count, rate or block size";
        return false;
    }
    // A last frame cut short is dropped: 10 bytes in blocks of 4 give 2 frames.
    const size_t frames = data_size / align;
    out.rate = static_cast<int>(rate);
    out.channels = static_cast<int>(channels);
    out.samples.resize(frames * channels);
    for (size_t f = 0; f < frames; ++f)
        for (uint32_t c = 0; c < channels; ++c) {
            const uint8_t* s = data + f * align + c * width;
            float v = 0;
            if (fp && bits == 32) {
                uint32_t u = get32(s);
                std::memcpy(&v, &u, 4);
            } else if (fp) {
                uint64_t u = get32(s) | static_cast<uint64_t>(get32(s + 4)) << 32;
                double dv;
                std::memcpy(&dv, &u, 8);
                v = static_cast<float>(dv);
            } else if (bits == 8) {
                // 128 is silence: 0 becomes -1.0 and 255 becomes about 0.992.
                v = (s[0] - 128) / 128.0f;
            } else if (bits == 16) {
                v = static_cast<int16_t>(get16(s)) / 32768.0f;
            } else if (bits == 24) {
                // The three bytes fill the top of a 32-bit word, so the shift back down carries
                // the sign: FF FF FF becomes 0xFFFFFF00, then -1.
                const int32_t x =
                    static_cast<int32_t>((s[0] << 8 | s[1] << 16 | static_cast<uint32_t>(s[2]) << 24)) >> 8;
                v = static_cast<float>(x) / 8388608.0f;
            } else {
                v = static_cast<float>(static_cast<int32_t>(get32(s)) / 2147483648.0);
            }
            // Only NaN differs from itself. Float samples beyond full scale pass through
            // unclamped.
            if (!(v == v)) v = 0;  // NaN
            out.samples[f * channels + c] = v;
        }
    return true;
}

// Byte by byte: GCC 12 misreads a ranged insert this small as an overflow.
static void put_tag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    // Stops at 4 so that the literal's closing zero is not written.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

std::vector<uint8_t> wav_write16(const int16_t* samples, size_t frames, int channels, int rate) {
    const uint32_t bytes = static_cast<uint32_t>(frames * channels * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + bytes);
    put_tag(out, "RIFF");
    // The size counts what follows this field: 36 header bytes and the samples. 100 stereo frames
    // make 400 bytes of data, 436 here and a file of 444.
    put32(out, 36 + bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, 16);
    put16(out, tag_pcm);
    put16(out, static_cast<uint32_t>(channels));
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate * channels * 2));
    put16(out, static_cast<uint32_t>(channels * 2));
    put16(out, 16);
    put_tag(out, "data");
    put32(out, bytes);
    // The cast keeps the two's complement bits, so -2 is written as FE FF.
    for (size_t i = 0; i < frames * channels; ++i) put16(out, static_cast<uint16_t>(samples[i]));
    return out;
}
