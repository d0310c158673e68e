// Only the data directory is ever written, and only under a voice's own name.
#include "studio/studio_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/run/options.h"
#include "speech/voice_file.h"

namespace fs = std::filesystem;

namespace {

// Directories the pack is looked for in: every search directory after the data directory.
std::vector<std::string> pack_dirs() {
    std::vector<std::string> dirs = voice_search_dirs();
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

mode_t current_umask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

}  // namespace

std::string studio_data_dir() { return options().data_dir.empty() ? std::string(".") : options().data_dir; }

bool studio_dir_is_pack() {
    const std::string data = studio_data_dir();
    std::error_code ec;
    if (fs::exists(fs::path(data) / "phrases.tsv", ec)) return true;
    for (const std::string& dir : pack_dirs())
        if (fs::equivalent(data, dir, ec)) return true;
    return false;
}

voice_source studio_voice_source(const std::string& name) {
    std::vector<uint8_t> bytes;
    if (!studio_dir_is_pack() && !voice_find(name, {studio_data_dir()}).empty())
        return voice_load(name, {studio_data_dir()}, bytes) == voice_load_result::loaded ? voice_source::own
                                                                                          : voice_source::own_broken;
    const std::vector<std::string> dirs = studio_dir_is_pack() ? voice_search_dirs() : pack_dirs();
    return voice_find(name, dirs).empty() ? voice_source::missing : voice_source::shipped;
}

bool save_own_voice(const std::string& name, const std::vector<uint8_t>& bytes, std::string* error) {
    if (!safe_name(name) || studio_dir_is_pack()) {
        *error = "not a place for a recording";
        return false;
    }
    const std::string dir = studio_data_dir();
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
    // mkostemp makes the file private; a voice file is as readable as any other.
    if (ok) fchmod(fd, 0644 & ~current_umask());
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
