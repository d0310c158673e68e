// Only the data directory is ever written (for a pack other than the default
// one, its voices/NAME), and only under a voice's own name.
#include "studio/studio_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <system_error>

#include "guard/stale_files.h"
#include "platform/run/options.h"
#include "speech/voice_file.h"

namespace fs = std::filesystem;

namespace {

const std::string& pack_in_use() { return options().voice_pack; }

// Directories the pack is looked for in: every search directory after the parent's own.
std::vector<std::string> pack_dirs() {
    std::vector<std::string> dirs = voice_search_dirs(pack_in_use());
    if (!dirs.empty()) dirs.erase(dirs.begin());
    return dirs;
}

bool safe_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != ".." &&
           name.find('\0') == std::string::npos;
}

std::string errno_text(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool write_all(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// So that the rename itself survives a power cut.
void sync_dir(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Another pack's recordings go in voices/NAME inside the data directory,
// another language's in CODE (CODE/voices/NAME for its other packs), made
// when the first is kept; the data directory itself is never made here.
bool make_pack_dir(const std::string& dir, std::string* error) {
    const fs::path data = options().data_dir.empty() ? fs::path(".") : fs::path(options().data_dir);
    const fs::path pack = dir;
    fs::path made = data;
    for (const fs::path& part : pack.lexically_relative(data)) {
        if (part.empty() || part == "." || part == "..") break;
        made /= part;
        if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = errno_text("cannot make the folder for the pack's recordings");
            return false;
        }
    }
    std::error_code ec;
    if (!fs::is_directory(pack, ec)) {
        *error = "the pack's recordings have no folder: " + pack.string() + " is not one";
        return false;
    }
    return true;
}

bool is_pack_folder(const std::string& dir, const std::string& pack) {
    std::error_code ec;
    if (fs::exists(fs::path(dir) / "phrases.tsv", ec)) return true;
    return !pack.empty() && fs::equivalent(dir, pack, ec);
}

}  // namespace

std::string studio_data_dir() {
    const std::vector<std::string> dirs = voice_search_dirs(pack_in_use());
    return dirs.empty() ? std::string() : dirs.front();
}

bool studio_dir_is_pack() {
    const std::string data = studio_data_dir();
    if (data.empty()) return true;  // no place for recordings at all
    if (is_pack_folder(data, voice_pack_dir(pack_in_use()))) return true;
    // Another pack's recordings go inside the data directory: never when that
    // is the voices folder itself.
    return !pack_in_use().empty() && is_pack_folder(voice_search_dirs().front(), voice_pack_dir(""));
}

voice_source studio_voice_source(const std::string& name) {
    std::vector<uint8_t> bytes;
    if (!studio_dir_is_pack() && !voice_find(name, {studio_data_dir()}).empty())
        return voice_load(name, {studio_data_dir()}, bytes) == voice_load_result::loaded ? voice_source::own
                                                                                         : voice_source::own_broken;
    const std::vector<std::string> dirs = studio_dir_is_pack() ? voice_search_dirs(pack_in_use()) : pack_dirs();
    return voice_find(name, dirs).empty() ? voice_source::missing : voice_source::shipped;
}

bool save_own_voice(const std::string& name, const std::vector<uint8_t>& bytes, std::string* error) {
    if (!safe_name(name) || studio_dir_is_pack()) {
        *error = "not a place for a recording";
        return false;
    }
    const std::string dir = studio_data_dir();
    if ((!pack_in_use().empty() || !voice_language().empty()) && !make_pack_dir(dir, error)) return false;
    std::string temp = dir + "/." + name + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = errno_text("cannot write in the folder");
        return false;
    }
    bool ok = write_all(fd, bytes);
    if (!ok) *error = errno_text("cannot write the file");
    if (ok && fsync(fd) != 0) {
        ok = false;
        *error = errno_text("cannot write the file to disk");
    }
    // mkostemp makes the file private, as a parent's own recording stays.
    if (close(fd) != 0 && ok) {
        ok = false;
        *error = errno_text("cannot write the file");
    }
    if (ok && rename(temp.c_str(), (dir + "/" + name).c_str()) != 0) {
        ok = false;
        *error = errno_text("cannot put the file in place");
    }
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    sync_dir(dir);
    return true;
}

bool remove_own_voice(const std::string& name, std::string* error) {
    if (!safe_name(name) || studio_dir_is_pack()) {
        *error = "the shipped voices are never removed";
        return false;
    }
    const std::string dir = studio_data_dir();
    // Every spelling of the name that the program would play before the pack;
    // each pass removes one, and one that cannot be removed ends it.
    for (std::string path; !(path = voice_find(name, {dir})).empty();) {
        if (unlink(path.c_str()) != 0) {
            *error = errno_text("cannot remove the file");
            return false;
        }
    }
    sync_dir(dir);
    return true;
}

namespace {

// ".NAME.voc.XXXXXX", as save_own_voice names its temporaries.
bool voice_temporary(const std::string& name) {
    const std::string base = temporary_for(name);
    return base.size() > 5 && base[0] == '.' && strcasecmp(base.c_str() + base.size() - 4, ".voc") == 0;
}

}  // namespace

void remove_stale_voice_temporaries(const std::string& dir) {
    if (studio_dir_is_pack()) return;
    remove_stale_files(dir, voice_temporary);
}
