// Where voices are found: a parent's own recordings in the data directory win
// over the shipped pack. The pack is found relative to the running program,
// never through a path fixed at build time, so an installed tree can be moved
// as a whole and builds in different folders give the same binary.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/run/options.h"

namespace fs = std::filesystem;

namespace {

bool is_dir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

fs::path executable_dir() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    buf[n] = 0;
    return fs::path(buf).parent_path();
}

// The installed pack: up from the program's folder to the prefix, then down
// into the data folder. In a build tree, the "voices" link beside the program.
fs::path shipped_pack() {
    fs::path exe = executable_dir();
    if (exe.empty()) return {};
    fs::path prefix = exe;
    for (const fs::path& part : fs::path(VOX_GAMES_BINDIR))
        if (!part.empty() && part != ".") prefix = prefix.parent_path();
    fs::path installed = prefix / VOX_GAMES_DATADIR / "voxamelo" / "voices";
    if (is_dir(installed)) return installed;
    if (!is_dir(exe / "voices")) return {};
    std::error_code ec;
    fs::path linked = fs::canonical(exe / "voices", ec);
    return ec ? exe / "voices" : linked;
}

}  // namespace

std::vector<std::string> voice_search_dirs() {
    std::vector<std::string> dirs;
    dirs.push_back(options().data_dir.empty() ? std::string(".") : options().data_dir);
    fs::path pack = options().voices_dir.empty() ? shipped_pack() : fs::path(options().voices_dir);
    if (pack.empty() || !is_dir(pack)) return dirs;
    std::string s = pack.lexically_normal().string();
    if (s != dirs[0]) dirs.push_back(s);
    return dirs;
}
