// The groups follow the program: what the menu says, the digits and the two
// kinds of answer every game uses, then what each screen adds of its own, as
// the table of voice words heads them.
#include "studio/studio_catalogue.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <system_error>

#include "platform/run/options.h"
#include "speech/voice_words.h"

const std::vector<studio_group>& studio_groups() {
    static const std::vector<studio_group> groups = [] {
        std::vector<studio_group> made;
        for (const voice_word& w : voice_words) {
            studio_group* g = nullptr;
            for (studio_group& have : made)
                if (std::string_view(have.title) == w.group) g = &have;
            if (!g) g = &made.emplace_back(studio_group{w.group, {}});
            g->names.push_back(w.name);
        }
        return made;
    }();
    return groups;
}

namespace {

constexpr std::uintmax_t phrase_list_limit = 64 * 1024;  // far beyond any pack's list

// name<TAB>words lines of one pack's phrases.tsv; nothing when the file is
// missing, not a regular file or too large.
std::map<std::string, std::string> read_phrase_list(const std::string& dir) {
    std::map<std::string, std::string> words;
    const std::filesystem::path path = std::filesystem::path(dir) / "phrases.tsv";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > phrase_list_limit || ec)
        return words;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos || tab == 0) continue;
        const size_t end = line.find('\t', tab + 1);
        std::string said = line.substr(tab + 1, end == std::string::npos ? std::string::npos : end - tab - 1);
        if (!said.empty()) words.emplace(line.substr(0, tab), said);
    }
    return words;
}

}  // namespace

std::string studio_words(const std::string& name) {
    // Read once for each set of folders: the studio asks for every row it draws.
    static std::map<std::vector<std::string>, std::map<std::string, std::string>> lists;
    const std::vector<std::string> dirs = voice_search_dirs(options().voice_pack);
    auto list = lists.find(dirs);
    if (list == lists.end()) {
        std::map<std::string, std::string> merged;
        for (const std::string& dir : dirs) merged.merge(read_phrase_list(dir));  // the first folder's stand
        list = lists.emplace(dirs, std::move(merged)).first;
    }
    const voice_word* w = find_voice_word(name);
    if (!w) return {};
    const auto said = list->second.find(name);
    return said != list->second.end() ? said->second : std::string(w->words);
}
