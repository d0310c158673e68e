/*
 * Finds a voice's table entry by a linear, case-sensitive search.
 */
#include "speech/voice_words.h"

const voice_word* find_voice_word(std::string_view name) {
    for (const voice_word& w : voice_words)
        if (name == w.name) return &w;
    return nullptr;
}
