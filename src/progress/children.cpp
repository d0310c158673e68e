/*
 * Keeps track of who is playing and which names are known, using two small text files and the
 * names of the record files. The current child is read from disk once for a data directory and
 * then held in memory, and it is read again when the directory option changes. Choosing a child
 * changes the memory first and the files after. Names are compared without regard to case, and
 * those read from disk must pass child_name_ok before they are used.
 */
#include "progress/children.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/run/options.h"
#include "progress/progress_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* RECORD_PREFIX = "progress-";
constexpr const char* RECORD_SUFFIX = ".csv";
constexpr size_t READ_LIMIT = 64 * 1024;

std::string g_dir;
bool g_looked = false;
std::string g_playing;

std::string small_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text(READ_LIMIT, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read in a failed state, and then the count of bytes
    // read is the true length. A file that cannot be opened gives a count of 0 and so reads as
    // empty text.
    text.resize(in ? text.size() : static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

bool same_name(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for a negative char other than EOF, and
               // bytes above 127 can be negative.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void look_here() {
    if (g_looked && g_dir == options().data_dir) return;
    g_dir = options().data_dir;
    g_looked = true;
    // Cleared before reading, so that the child of the former directory does not linger when the
    // new one has no file or its first line is not a usable name.
    g_playing.clear();
    const std::vector<std::string> lines = lines_of(small_file(progress_path(g_dir, CHILD_PLAYING_FILE)));
    if (!lines.empty() && child_name_ok(lines.front())) g_playing = lines.front();
}

}  // namespace

std::string record_file_of(const std::string& child) {
    return child.empty() ? PROGRESS_FILE : RECORD_PREFIX + child + RECORD_SUFFIX;
}

std::vector<std::string> kept_children(const std::string& dir) {
    std::vector<std::string> names;
    auto add = [&names](const std::string& name) {
        if (!child_name_ok(name)) return;
        // The first spelling added wins. Typed names go in before those taken from record files,
        // so the parent's spelling is the one kept.
        for (const std::string& kept : names)
            if (same_name(kept, name)) return;
        names.push_back(name);
    };
    for (const std::string& line : lines_of(small_file(progress_path(dir, CHILDREN_FILE)))) add(line);
    std::vector<std::string> found;
    std::error_code ec;
    const std::string prefix = RECORD_PREFIX, suffix = RECORD_SUFFIX;
    // An error, such as a missing directory, ends the loop without throwing, and the names found
    // so far still count.
    for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        // The strict length test shuts out a file with an empty name between prefix and suffix.
        // From progress-Ann.csv, 16 characters less 9 and 4, the 3 of "Ann" remain.
        if (file.size() > prefix.size() + suffix.size() && file.compare(0, prefix.size(), prefix) == 0 &&
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(file.substr(prefix.size(), file.size() - prefix.size() - suffix.size()));
    }
    // A directory is listed in no fixed order; sorting gives the same list each time.
    std::sort(found.begin(), found.end());
    for (const std::string& name : found) add(name);
    return names;
}

const std::string& child_playing() {
    // The option outranks the stored choice, so while it is set choose_child has no effect on what
    // this returns.
    if (!options().child.empty()) return options().child;
    look_here();
    return g_playing;
}

bool choose_child(const std::string& name, std::string* problem) {
    look_here();
    std::string chosen = name;
    std::vector<std::string> names = kept_children(g_dir);
    bool known = chosen.empty();
    for (const std::string& kept : names)
        if (same_name(kept, chosen)) {
            chosen = kept;
            known = true;
        }
    // Set before anything is written, so the choice holds for this run even if a write below
    // fails.
    g_playing = chosen;
    if (!known) {
        std::string text;
        // Built again from the file, not from names, so that children known only by their record
        // file are not written in as typed ones. Unusable lines are dropped on the way. If this
        // write fails, the playing file is not touched.
        for (const std::string& line : lines_of(small_file(progress_path(g_dir, CHILDREN_FILE))))
            if (child_name_ok(line)) text += line + "\n";
        if (!replace_file(progress_path(g_dir, CHILDREN_FILE), text + chosen + "\n", problem)) return false;
    }
    return replace_file(progress_path(g_dir, CHILD_PLAYING_FILE), chosen.empty() ? "" : chosen + "\n", problem);
}
