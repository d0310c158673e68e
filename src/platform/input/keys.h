// The codes key_wait() returns for the keys every screen knows, and the
// case folding the screens use to compare letters.
#pragma once

namespace keys {
constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int enter = 13;
constexpr int esc = 27;
constexpr int space = 32;
}  // namespace keys

// 'a'..'z' as 'A'..'Z'; every other code as it is, taken as a char.
constexpr char key_upper(int key) {
    char c = static_cast<char>(key);
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
