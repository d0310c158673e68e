// The phone.no reader: whatever the file holds, the two slots come back as
// terminated words of at most 9 characters without blanks.
#include <unistd.h>

#include <cstring>
#include <string>

#include "fuzz_target.h"
#include "number_files/number_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        char name[] = "/tmp/voxamelo-fuzz-phone-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        return std::string(name);
    }();
    FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_REQUIRE(f != nullptr);
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    char words[2][PHONE_WORD_SIZE];
    std::memcpy(words[0], "first", 6);
    std::memcpy(words[1], "second", 7);
    FUZZ_REQUIRE(read_phone_words(path, words));
    for (const auto& word : words) {
        const size_t length = strnlen(word, PHONE_WORD_SIZE);
        FUZZ_REQUIRE(length < PHONE_WORD_SIZE);
        for (size_t i = 0; i < length; ++i) FUZZ_REQUIRE(word[i] != ' ' && word[i] != '\n' && word[i] != '\t');
    }
    return 0;
}
