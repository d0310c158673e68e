/*
 * Computes SHA-256 over a byte vector held in memory, builds HMAC on top of it, and repeats that
 * HMAC to stretch a secret and salt into 32 bytes. Control runs from pbkdf2_sha256 through
 * hmac_sha256 and sha256 to compress, which takes one 64-byte block at a time. No state is kept
 * between calls. The hex helpers turn such bytes into text and back.
 */
#include "settings/word_hash.h"

#include <array>
#include <random>

namespace {

constexpr std::array<uint32_t, 64> K = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must be 1 to 31, since 0 would shift by the full 32 bits, which is undefined; the callers pass
// constants from 2 to 25.
uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void compress(std::array<uint32_t, 8>& h, const uint8_t* block) {
    uint32_t w[64];
    // Words are read high byte first whatever the machine's own order: 61 62 63 80 becomes
    // 0x61626380.
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 | uint32_t{block[4 * i + 2]} << 8 |
               block[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 = k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
        const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        k = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    // Adding to the incoming state, modulo 2^32, chains the blocks, so they must be fed in order.
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += k;
}

using bytes = std::vector<uint8_t>;

bytes hmac_sha256(const bytes& key, const bytes& message) {
    // A key over 64 bytes is replaced by its 32-byte hash; the result is then zero-filled to
    // exactly one block.
    bytes k = key.size() > 64 ? sha256(key) : key;
    k.resize(64, 0);
    bytes inner(64), outer(64);
    for (int i = 0; i < 64; ++i) inner[i] = k[i] ^ 0x36, outer[i] = k[i] ^ 0x5c;
    inner.insert(inner.end(), message.begin(), message.end());
    const bytes inner_hash = sha256(inner);
    outer.insert(outer.end(), inner_hash.begin(), inner_hash.end());
    return sha256(outer);
}

}  // namespace

std::vector<uint8_t> sha256(const std::vector<uint8_t>& data) {
    std::array<uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    bytes padded = data;
    const uint64_t bits = uint64_t{data.size()} * 8;
    // The padding leaves 8 bytes of the last block for the bit count. Three bytes of data take
    // 0x80 and 52 zeros, giving one block; 56 bytes no longer fit and grow to 128, two blocks.
    padded.push_back(0x80);
    while (padded.size() % 64 != 56) padded.push_back(0);
    for (int i = 7; i >= 0; --i) padded.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    for (size_t at = 0; at < padded.size(); at += 64) compress(h, padded.data() + at);
    bytes out;
    for (uint32_t v : h)
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return out;
}

std::vector<uint8_t> pbkdf2_sha256(const std::string& secret, const std::vector<uint8_t>& salt, int rounds) {
    const bytes key(secret.begin(), secret.end());
    bytes message = salt;
    // This is block number 1, high byte first. No further block is made, so the result is 32 bytes
    // long.
    message.insert(message.end(), {0, 0, 0, 1});
    bytes u = hmac_sha256(key, message);
    bytes result = u;
    // The first HMAC is already done, so the loop starts at 1. A stored hash matches only when
    // recomputed with the same salt and rounds.
    for (int r = 1; r < rounds; ++r) {
        u = hmac_sha256(key, u);
        for (size_t i = 0; i < result.size(); ++i) result[i] ^= u[i];
    }
    return result;
}

std::vector<uint8_t> fresh_salt() {
    std::random_device random;
    bytes salt(WORD_SALT_BYTES);
    for (uint8_t& b : salt) b = static_cast<uint8_t>(random());
    return salt;
}

std::string to_hex(const std::vector<uint8_t>& data) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : data) out += digits[b >> 4], out += digits[b & 15];
    return out;
}

std::vector<uint8_t> from_hex(const std::string& text) {
    auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    bytes out;
    // An empty result also comes from empty text, so the two cases look alike to the caller.
    if (text.size() % 2 != 0) return {};
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = value(text[i]), lo = value(text[i + 1]);
        // One bad digit discards the bytes already converted.
        if (hi < 0 || lo < 0) return {};
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}
