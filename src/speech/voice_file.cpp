// Voice files are looked up without regard to letter case: the program asks
// for THANKYOU.voc as well as welcome.voc, as names on its first home's
// file system were matched.
#include "speech/voice_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <set>

#include "platform/run/trace.h"

#include "speech/voc.h"

namespace {

bool safe_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool regular_file(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string dir_entry(const std::string& dir, const std::string& entry) {
    return (dir.empty() ? std::string(".") : dir) + "/" + entry;
}

}  // namespace

std::string voice_find(const std::string& name, const std::vector<std::string>& dirs) {
    if (!safe_name(name)) return {};
    for (const std::string& dir : dirs) {
        const std::string exact = dir_entry(dir, name);
        if (regular_file(exact)) return exact;
        DIR* d = opendir(dir.empty() ? "." : dir.c_str());
        if (!d) continue;
        std::string best;
        while (const dirent* e = readdir(d)) {
            const std::string entry = e->d_name;
            if (strcasecmp(entry.c_str(), name.c_str()) != 0 || !regular_file(dir_entry(dir, entry))) continue;
            if (best.empty() || entry < best) best = entry;  // the same choice whatever order the directory lists
        }
        closedir(d);
        if (!best.empty()) return dir_entry(dir, best);
    }
    return {};
}

namespace {

// The entry for name in dir, of any kind, the exact name before one that
// differs in letter case; empty when there is none.
std::string entry_in(const std::string& name, const std::string& dir) {
    struct stat st;
    const std::string exact = dir_entry(dir, name);
    if (lstat(exact.c_str(), &st) == 0) return exact;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string best;
    while (const dirent* e = readdir(d)) {
        const std::string entry = e->d_name;
        if (strcasecmp(entry.c_str(), name.c_str()) == 0 && (best.empty() || entry < best)) best = entry;
    }
    closedir(d);
    return best.empty() ? std::string() : dir_entry(dir, best);
}

voice_load_result load_file(const std::string& path, std::vector<uint8_t>& bytes, std::string* why);

// A parent's file that cannot be played, said once a run.
void report_unusable(const std::string& path, const std::string& why, bool shipped_instead) {
    static std::mutex m;
    static std::set<std::string> said;
    std::lock_guard<std::mutex> lock(m);
    if (!said.insert(path).second) return;
    std::fprintf(stderr, "voxamelo: %s: %s%s\n", trace_escape(path.c_str()).c_str(), why.c_str(),
                 shipped_instead ? "; the shipped voice plays instead" : "");
}

}  // namespace

voice_load_result voice_load(const std::string& name, const std::vector<std::string>& dirs,
                             std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!safe_name(name)) return voice_load_result::missing;
    std::string own_path, own_why;  // a parent's file that cannot be played
    voice_load_result own = voice_load_result::missing;
    for (size_t i = 0; i < dirs.size(); ++i) {
        const std::string path = entry_in(name, dirs[i]);
        if (path.empty()) continue;
        std::string why;
        const voice_load_result result = load_file(path, bytes, &why);
        if (result == voice_load_result::loaded) {
            if (!own_path.empty()) report_unusable(own_path, own_why, true);
            return result;
        }
        if (own_path.empty() && i + 1 < dirs.size()) {
            own_path = path;
            own_why = why;
            own = result;
            continue;
        }
        if (own_path.empty()) {  // the pack's own file, as the playing rules say, and named with why
            report_unusable(path, why, false);
            return result;
        }
    }
    if (!own_path.empty()) report_unusable(own_path, own_why, false);
    return own;
}

namespace {

voice_load_result load_file(const std::string& path, std::vector<uint8_t>& bytes, std::string* why) {
    bytes.clear();
    // Non-blocking, so that a pipe put there under a voice's name cannot hang the program.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *why = std::strerror(errno);
        return voice_load_result::missing;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        *why = fstat(fd, &st) != 0    ? std::strerror(errno)
               : !S_ISREG(st.st_mode) ? "not a regular file"
                                      : "empty (0 bytes), not a voice file";
        close(fd);
        return voice_load_result::missing;
    }
    const auto length = static_cast<size_t>(st.st_size);
    if (length >= voc_size_limit) {
        *why = voc_check_text(voc_check::too_long);
        close(fd);
        return voice_load_result::rejected;
    }
    try {
        bytes.resize(length);
    } catch (const std::bad_alloc&) {
        close(fd);
        bytes.clear();
        *why = "too large to load";
        return voice_load_result::rejected;
    }
    size_t got = 0;
    while (got < length) {
        const ssize_t n = read(fd, bytes.data() + got, length - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // A file that grew since its size was taken no longer fits its buffer.
    uint8_t extra;
    const bool longer = got == length && read(fd, &extra, 1) > 0;
    close(fd);
    const voc_check header = voc_check_header(bytes.data(), bytes.size());
    if (got != length || longer || header != voc_check::ok) {
        static const char signature[] = "Creative Voice File\x1a";
        const bool signed_as_voice =
            bytes.size() >= sizeof signature - 1 && std::memcmp(bytes.data(), signature, sizeof signature - 1) == 0;
        *why = got != length || longer ? "could not be read whole"
               : signed_as_voice       ? voc_check_text(header)
                                       : std::string("not a voice file (") + voc_check_text(header) + ")";
        bytes.clear();
        return voice_load_result::rejected;
    }
    return voice_load_result::loaded;
}

}  // namespace
