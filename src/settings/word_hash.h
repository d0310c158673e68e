// The lock word is kept only as a salted, slow hash (PBKDF2 with
// HMAC-SHA-256), so that reading the data folder does not give it away.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int WORD_HASH_ROUNDS = 20000;
constexpr size_t WORD_SALT_BYTES = 16;

std::vector<uint8_t> sha256(const std::vector<uint8_t>& data);
// PBKDF2-HMAC-SHA-256, one 32-byte block.
std::vector<uint8_t> pbkdf2_sha256(const std::string& secret, const std::vector<uint8_t>& salt, int rounds);
std::vector<uint8_t> fresh_salt();

std::string to_hex(const std::vector<uint8_t>& bytes);
// Empty when text is not an even run of hex digits.
std::vector<uint8_t> from_hex(const std::string& text);
