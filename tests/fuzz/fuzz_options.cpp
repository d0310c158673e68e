// The command line: the input is split into arguments at NUL bytes and new
// lines. Any arguments parse, answer (--help) or are refused in one line.
// Runs in a directory of its own, since options such as --shots make
// directories.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "platform/run/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool in_own_dir = [] {
        char dir[] = "/tmp/voxamelo-fuzz-options-XXXXXX";
        if (!mkdtemp(dir) || chdir(dir) != 0) return false;
        setenv("HOME", dir, 1);
        setenv("XDG_DATA_HOME", dir, 1);
        return true;
    }();
    FUZZ_REQUIRE(in_own_dir);
    std::vector<std::string> args = {"voxamelo"};
    std::string current;
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0' || c == '\n') {
            args.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    args.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    run_options parsed;
    std::string message;
    const int status = parse_options(static_cast<int>(argv.size()), argv.data(), &parsed, &message);
    FUZZ_REQUIRE(status == -1 || status == 0 || status == 2);
    if (status == 2) FUZZ_REQUIRE(!message.empty() && message.find('\n') == std::string::npos);
    if (status == -1) {
        FUZZ_REQUIRE(parsed.speed > 0);
    }
    return 0;
}
