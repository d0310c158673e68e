// The lock word's hash against published test vectors.
#include <gtest/gtest.h>

#include "settings/word_hash.h"

namespace {

std::vector<uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

TEST(WordHash, Sha256AndPbkdf2MatchTheirPublishedVectors) {
    // Empty input still hashes one block, made of padding alone.
    EXPECT_EQ(to_hex(sha256(bytes_of(""))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(to_hex(sha256(bytes_of("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Two blocks of padding.
    EXPECT_EQ(to_hex(sha256(bytes_of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // One round is a single HMAC with nothing folded in, two is the first count that XORs a second
    // result into it, and 4096 shows the chain holds over many.
    const struct {
        int rounds;
        const char* hash;
    } pbkdf2[] = {
        {1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    };
    for (const auto& v : pbkdf2) EXPECT_EQ(to_hex(pbkdf2_sha256("password", bytes_of("salt"), v.rounds)), v.hash);
}

TEST(WordHash, SaltsAreFreshAndHexRoundTrips) {
    const std::vector<uint8_t> a = fresh_salt(), b = fresh_salt();
    EXPECT_EQ(a.size(), WORD_SALT_BYTES);
    // Equal salts would give the same word the same hash each time it is set.
    EXPECT_NE(a, b);
    EXPECT_EQ(from_hex(to_hex(a)), a);
    // Digits of either case are read, high half first: "0a" gives 10, "Ff" gives 255.
    EXPECT_EQ(from_hex("0aFf"), (std::vector<uint8_t>{0x0a, 0xff}));
    // Bad text yields an empty vector, not the bytes read so far: an odd length, a bad second
    // digit, no digit at all, a leading space.
    for (const char* bad : {"0", "0g", "zz", " 00"}) EXPECT_TRUE(from_hex(bad).empty()) << bad;
}

}  // namespace
