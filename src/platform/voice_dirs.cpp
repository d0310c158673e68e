// Where voices are found: a parent's own recordings in the data directory win
// over the shipped pack. The pack is looked for beside the running program
// first, so an installed tree can be moved as a whole.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/options.h"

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

}  // namespace

std::vector<std::string> voice_search_dirs() {
    std::vector<std::string> dirs;
    dirs.push_back(options().data_dir.empty() ? std::string(".") : options().data_dir);

    auto add = [&dirs](const fs::path& p) {
        if (p.empty() || !is_dir(p)) return;
        std::string s = p.lexically_normal().string();
        for (const std::string& d : dirs)
            if (d == s) return;
        dirs.push_back(s);
    };
    fs::path exe = executable_dir();
    fs::path installed = exe.empty() ? fs::path() : exe / ".." / "share" / "voxamelo" / "voices";
    if (!installed.empty() && is_dir(installed)) add(installed);
    else add(VOX_SOURCE_VOICES);
    add(VOX_VOICE_PACK_DIR);
    return dirs;
}
