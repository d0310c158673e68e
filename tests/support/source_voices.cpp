/*
 * Scans the .cpp and .h files under src as plain text to find which voice constants they name and
 * which voice file names they spell out as literals. Both searches go through each_source, which
 * hands over a file's place, path and full text. No C++ is parsed, so matches inside comments
 * count too.
 */
#include "support/source_voices.h"

#include <cctype>
#include <filesystem>

#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

// isalnum needs a non-negative value, and a plain char may be negative.
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

template <typename F>
void each_source(F&& f) {
    const fs::path src = fs::path(VOX_SOURCE_DIR) / "src";
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const fs::path rel = fs::relative(entry.path(), src);
        // The place is the path without its extension, so a/b.cpp and a/b.h share one entry, a/b.
        f((rel.parent_path() / rel.stem()).generic_string(), rel.generic_string(), read_file(entry.path().string()));
    }
}

}  // namespace

// Hello.voc becomes hello, and 7up.ESP becomes number_7up_esp, since an identifier can't start
// with a digit. Just the exact lower-case voc is dropped: a.VOC gives a_voc. The name must contain
// a dot, because the loop runs up to it.
std::string voice_constant_for(const std::string& name) {
    const size_t dot = name.rfind('.');
    std::string id, ext = name.substr(dot + 1);
    for (size_t i = 0; i < dot; ++i) id += static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    if (!id.empty() && std::isdigit(static_cast<unsigned char>(id[0]))) id = "number_" + id;
    if (ext != "voc") {
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        id += "_" + ext;
    }
    return id;
}

std::map<std::string, std::set<std::string>> voice_constants_in_sources() {
    std::map<std::string, std::set<std::string>> used;
    const std::string prefix = "voices::";
    each_source([&](const std::string& place, const std::string&, const std::string& text) {
        for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
            // Passes over longer names such as my_voices:: and qualified ones such as
            // other::voices::.
            if (at > 0 && (is_name_char(text[at - 1]) || text[at - 1] == ':')) continue;
            size_t end = at + prefix.size();
            while (end < text.size() && is_name_char(text[end])) ++end;
            used[place].insert(text.substr(at + prefix.size(), end - at - prefix.size()));
        }
    });
    return used;
}

std::vector<std::string> voice_literals_in_sources() {
    std::vector<std::string> found;
    each_source([&](const std::string&, const std::string& path, const std::string& text) {
        for (size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
            size_t i = open + 1;
            while (i < text.size() && is_name_char(text[i])) ++i;
            // Wants a name, a dot, three characters and a closing quote; the size test keeps
            // text[i + 4] in range. For "hello.voc" with open at 0, i stops at 6 and the closing
            // quote is at 10.
            if (i == open + 1 || i + 4 >= text.size() || text[i] != '.' || text[i + 4] != '"') continue;
            const std::string ext = text.substr(i + 1, 3);
            if (ext == "voc" || ext == "esp" || ext == "drv")
                found.push_back(path + ": " + text.substr(open + 1, i + 3 - open));
        }
    });
    return found;
}
