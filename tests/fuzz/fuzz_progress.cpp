// The progress.csv reader: whatever the file holds, it comes back as answers
// that are whole and consistent, each written again as the same line.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fuzz_target.h"
#include "progress/progress_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        char name[] = "/tmp/voxamelo-fuzz-progress-XXXXXX";
        return std::string(mkdtemp(name) ? name : "/tmp");
    }();
    const std::string path = progress_path(dir, PROGRESS_FILE);
    FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_REQUIRE(f != nullptr);
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    for (const answer& a : progress_read(dir)) {
        FUZZ_REQUIRE(a.expected >= 0 && a.expected <= 20);
        FUZZ_REQUIRE(a.right == (a.expected <= 9 && a.pressed == '0' + a.expected));
        FUZZ_REQUIRE(a.milliseconds >= 0);
        const std::string line = format_answer(a);
        answer again;
        FUZZ_REQUIRE(parse_answer(std::string_view(line).substr(0, line.size() - 1), &again) && again == a);
    }
    return 0;
}
