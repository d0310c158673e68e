#include "support/source_voices.h"

#include <cctype>
#include <filesystem>

#include "support/run_program.h"

namespace {

bool is_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Scans one source's text for quoted names like "welcome.voc".
void collect(const std::string& text, std::set<std::string>& names) {
    for (size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
        size_t i = open + 1;
        while (i < text.size() && is_name_char(text[i])) ++i;
        if (i == open + 1 || i + 4 >= text.size() || text[i] != '.' || text[i + 4] != '"') continue;
        const std::string ext = text.substr(i + 1, 3);
        if (ext == "voc" || ext == "esp" || ext == "drv") names.insert(text.substr(open + 1, i + 3 - open));
    }
}

}  // namespace

std::set<std::string> voice_names_in_sources() {
    namespace fs = std::filesystem;
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(VOX_SOURCE_DIR) + "/src")) {
        if (!entry.is_regular_file() || entry.path().parent_path().filename() == "studio") continue;
        collect(read_file(entry.path().string()), names);
    }
    for (char d = '0'; d <= '9'; ++d) names.insert(std::string(1, d) + ".voc");
    return names;
}
