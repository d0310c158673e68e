// Where voices are found: a parent's own recordings in the data directory win
// over the pack's. The installed voices folder is found relative to the
// running program, never through a path fixed at build time, so an installed
// tree can be moved as a whole and builds in different folders give the same
// binary. It holds the default pack's files and a folder for each other pack;
// a parent's recordings for another pack are kept apart in the data
// directory's voices/NAME, so that they never stand in for the default pack's
// (whose recordings sit in the data directory itself, as they always have).
#include <unistd.h>

#include <cctype>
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

// Up from the program's folder to the prefix it is installed under.
fs::path prefix_above(const fs::path& exe) {
    fs::path prefix = exe;
    for (const fs::path& part : fs::path(VOX_GAMES_BINDIR))
        if (!part.empty() && part != ".") prefix = prefix.parent_path();
    return prefix;
}

// The installed pack: up from the program's folder to the prefix, then down
// into the data folder. In a build tree, the "voices" link beside the program.
fs::path shipped_pack() {
    fs::path exe = executable_dir();
    if (exe.empty()) return {};
    fs::path installed = prefix_above(exe) / VOX_GAMES_DATADIR / "voxamelo" / "voices";
    if (is_dir(installed)) return installed;
    if (!is_dir(exe / "voices")) return {};
    std::error_code ec;
    fs::path linked = fs::canonical(exe / "voices", ec);
    return ec ? exe / "voices" : linked;
}

}  // namespace

std::string readme_dir_beside(const std::string& program_dir) {
    if (program_dir.empty()) return {};
    const fs::path doc = prefix_above(program_dir) / VOX_DOCDIR;
    std::error_code ec;
    if (!fs::is_regular_file(doc / "README.md", ec) && !fs::is_regular_file(doc / "README.md.gz", ec)) return {};
    return doc.lexically_normal().string();
}

std::string installed_readme_dir() { return readme_dir_beside(executable_dir().string()); }

bool voice_pack_name_ok(const std::string& pack) {
    if (pack.empty() || pack.size() > 64 || pack[0] == '.' || pack[0] == '-') return false;
    for (char c : pack)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

namespace {

std::string pack_dir_in(const std::string& voices_dir, const std::string& pack) {
    // A pack's name, or a language's folder and a pack in it ("de/NAME").
    const size_t slash = pack.find('/');
    if (!pack.empty() && (slash == std::string::npos ? !voice_pack_name_ok(pack)
                                                     : !voice_pack_name_ok(pack.substr(0, slash)) ||
                                                           !voice_pack_name_ok(pack.substr(slash + 1))))
        return {};
    fs::path voices = voices_dir.empty() ? shipped_pack() : fs::path(voices_dir);
    if (voices.empty()) return {};
    if (!pack.empty()) voices /= pack;
    return is_dir(voices) ? voices.lexically_normal().string() : std::string();
}

}  // namespace

std::string voice_pack_dir(const std::string& pack) { return pack_dir_in(options().voices_dir, pack); }

std::string voice_pack_where(const std::string& pack, const std::string& data_dir, const std::string& voices_dir) {
    if (!voice_pack_name_ok(pack)) return {};
    const std::string installed = pack_dir_in(voices_dir, pack);
    if (!installed.empty()) return installed;
    const fs::path own = (data_dir.empty() ? fs::path(".") : fs::path(data_dir)) / "voices" / pack;
    return is_dir(own) ? own.lexically_normal().string() : std::string();
}

std::string voices_folder(const std::string& voices_dir) {
    return voices_dir.empty() ? shipped_pack().string() : voices_dir;
}

namespace {

std::string spoken_language;  // empty: English

bool is_english(const std::string& language) { return language.empty() || language == "en"; }

}  // namespace

void set_voice_language(const std::string& language) {
    spoken_language = is_english(language) || !voice_pack_name_ok(language) ? std::string() : language;
}

const std::string& voice_language() { return spoken_language; }

std::vector<std::string> voice_search_dirs(const std::string& pack) {
    std::vector<std::string> dirs;
    if (!pack.empty() && !voice_pack_name_ok(pack)) return dirs;
    fs::path data = options().data_dir.empty() ? fs::path(".") : fs::path(options().data_dir);
    // Another language's recordings and pack are folders of their own; its
    // words the pack lacks come from the English pack, last.
    const std::string& language = spoken_language;
    if (!language.empty()) data /= language;
    dirs.push_back(pack.empty() ? data.lexically_normal().string()
                                : (data / "voices" / pack).lexically_normal().string());
    const std::string installed =
        language.empty() ? voice_pack_dir(pack) : voice_pack_dir(pack.empty() ? language : language + "/" + pack);
    if (!installed.empty() && installed != dirs[0]) dirs.push_back(installed);
    if (!language.empty()) {
        const std::string english = voice_pack_dir(pack);
        if (!english.empty()) dirs.push_back(english);
    }
    return dirs;
}

std::string installed_catalogue_dir() {
    const fs::path exe = executable_dir();
    // The page has no program file: its catalogues are packed into /locale.
    if (exe.empty()) return is_dir("/locale") ? "/locale" : std::string();
    // Installed: the locale folder under the prefix that holds our catalogues
    // (the system's own locale folder exists whether or not they are there).
    const fs::path installed = prefix_above(exe) / VOX_LOCALEDIR;
    std::error_code ec;
    for (const std::string& code : language_codes())
        if (fs::is_regular_file(installed / code / "LC_MESSAGES" / "voxamelo.mo", ec))
            return installed.lexically_normal().string();
    // A build tree: the catalogues msgfmt made, beside the program.
    return is_dir(exe / "locale") ? (exe / "locale").string() : std::string();
}
