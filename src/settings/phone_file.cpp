#include "settings/phone_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/options.h"

namespace {

bool write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t done = write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

// So the rename itself survives a power cut, not just the file's bytes.
void sync_directory(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

mode_t default_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool write_number_file(const std::string& dir, const char* name, const char* text) {
    if (text == nullptr || text[0] == '\0') return true;  // an empty line keeps the stored number

    namespace fs = std::filesystem;
    fs::path target = fs::path(dir.empty() ? "." : dir) / name;

    // A parent's symlink keeps working: the file it points to is replaced.
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec) return false;
        target = resolved;
    }

    mode_t mode = default_file_mode();
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) return false;
        // A file made read-only on purpose stays as it is.
        if (access(target.c_str(), W_OK) != 0) return false;
        mode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return false;
    }

    std::string folder = target.parent_path().empty() ? std::string(".") : target.parent_path().string();
    std::string temp = (fs::path(folder) / (std::string(name) + ".XXXXXX")).string();
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;

    bool ok = fchmod(fd, mode) == 0 && write_all(fd, text, std::strlen(text)) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    sync_directory(folder);
    return true;
}

bool write_phone_file(const std::string& dir, const char* text) { return write_number_file(dir, "phone.no", text); }

bool store_number(const char* name, const char* text) { return write_number_file(options().data_dir, name, text); }
