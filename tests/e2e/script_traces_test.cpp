// Whole runs pinned down: each tests/scripts/NAME.keys is played headless and
// its trace must equal NAME.trace line for line, times included. NAME.args,
// when present, holds further options, one a line. After an intended change,
// tests/scripts/regenerate.sh rewrites the traces; read the diff before
// committing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<fs::path> scripts() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(std::string(VOX_SOURCE_DIR) + "/tests/scripts"))
        if (entry.path().extension() == ".keys") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

TEST(ScriptTraces, EachScriptStillGivesItsTrace) {
    const auto all = scripts();
    ASSERT_FALSE(all.empty());
    for (const fs::path& keys : all) {
        SCOPED_TRACE(keys.filename().string());
        fs::path expected = keys;
        expected.replace_extension(".trace");
        ASSERT_TRUE(fs::exists(expected)) << "no trace beside the script";

        program_args args;
        args.sound = true;  // the virtual output: voices take their length
        args.keys = read_file(keys.string());
        fs::path extra = keys;
        extra.replace_extension(".args");
        if (fs::exists(extra))
            for (const std::string& option : lines_of(read_file(extra.string())))
                if (!option.empty()) args.extra.push_back(option);
        const program_run run = run_program(args);

        std::vector<std::string> got;
        for (size_t i = 0; i < run.trace.size(); ++i) got.push_back(std::to_string(run.times[i]) + " " + run.trace[i]);
        const std::vector<std::string> want = lines_of(read_file(expected.string()));
        for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
            const std::string g = i < got.size() ? got[i] : "(nothing)";
            const std::string w = i < want.size() ? want[i] : "(nothing)";
            if (g != w) {
                ADD_FAILURE() << "line " << i + 1 << ": got \"" << g << "\", expected \"" << w << "\"";
                break;
            }
        }
    }
}

}  // namespace
