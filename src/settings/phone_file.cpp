#include "settings/phone_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "platform/run/options.h"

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

// The new file's bytes, written and flushed. Where the file system allows,
// the file has no name until it is whole, so that a write killed half way
// leaves nothing behind; it is then linked in under a temporary name only
// for the moment of the rename.
constexpr const char* TEMP_SUFFIX = ".XXXXXX";

bool write_and_flush(int fd, const char* text, mode_t mode) {
    return fchmod(fd, mode) == 0 && write_all(fd, text, std::strlen(text)) && fsync(fd) == 0;
}

// A name of the form mkstemp makes, free in folder, taken by the unnamed file fd.
bool link_unnamed(int fd, const std::string& folder, const std::string& base, std::string* temp) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    const std::string from = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = base + ".";
        for (int i = 0; i < 6; ++i) name += letters[random() % (sizeof letters - 1)];
        const std::string path = (std::filesystem::path(folder) / name).string();
        if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            *temp = path;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// Writes the new file under a temporary name in folder; false (and nothing
// left) on any failure.
bool write_temporary(const std::string& folder, const std::string& base, const char* text, mode_t mode,
                     std::string* temp) {
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
        bool ok = write_and_flush(fd, text, mode);
        int link_error = 0;
        if (ok && !link_unnamed(fd, folder, base, temp)) {
            link_error = errno;
            ok = false;
        }
        ok = close(fd) == 0 && ok;
        if (ok) return true;
        if (!temp->empty()) unlink(temp->c_str());
        temp->clear();
        // No /proc to link it in through: the named way below still works.
        if (link_error != ENOENT) return false;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return false;
    }
    *temp = (std::filesystem::path(folder) / (base + TEMP_SUFFIX)).string();
    fd = mkstemp(temp->data());
    if (fd < 0) return false;
    bool ok = write_and_flush(fd, text, mode);
    ok = close(fd) == 0 && ok;
    if (!ok) unlink(temp->c_str());
    return ok;
}

// Whether name is one of our temporaries for base: base, a dot and six
// letters or digits, as mkstemp and link_unnamed make them.
bool our_temporary(const std::string& name, const std::string& base) {
    if (name.size() != base.size() + 7 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.')
        return false;
    for (size_t i = base.size() + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// The data folder holds a family's own: a new file is its owner's alone.
mode_t default_file_mode() { return 0600; }

}  // namespace

bool write_number_file(const std::string& dir, const char* name, const char* text, std::string* why) {
    if (text == nullptr || text[0] == '\0') return true;  // an empty line keeps the stored number
    auto refuse = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    auto refuse_errno = [&refuse](int error) { return refuse(std::strerror(error)); };

    namespace fs = std::filesystem;
    fs::path target = fs::path(dir.empty() ? "." : dir) / name;

    // A parent's symlink keeps working: the file it points to is replaced, or
    // made when it is not there yet; a loop of links has no file to write.
    std::error_code ec;
    for (int links = 0; fs::is_symlink(fs::symlink_status(target, ec)); ++links) {
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) return refuse(ec.message());
        if (links == 40) return refuse(std::strerror(ELOOP));
        target = next.is_absolute() ? next : target.parent_path() / next;
    }

    mode_t mode = default_file_mode();
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) return refuse("not a plain file");
        // A file made read-only on purpose stays as it is.
        if (access(target.c_str(), W_OK) != 0) return refuse_errno(errno);
        mode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return refuse_errno(errno);
    }

    std::string folder = target.parent_path().empty() ? std::string(".") : target.parent_path().string();
    std::string temp;
    if (!write_temporary(folder, name, text, mode, &temp)) return refuse_errno(errno);
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        return refuse_errno(error);
    }
    sync_directory(folder);
    return true;
}

bool store_number(const char* name, const char* text, std::string* why) {
    return write_number_file(options().data_dir, name, text, why);
}

// Blanks typed in a number part its groups; the screens read one word and
// say '-' as a pause.
std::string number_as_kept(const char* typed) {
    std::string kept;
    if (typed == nullptr) return kept;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const char* p = typed;
    while (blank(*p)) ++p;
    while (*p != '\0') {
        if (!blank(*p) && *p != '-') {
            kept += *p++;
            continue;
        }
        // A run of blanks and dashes: as typed when it is dashes only, one
        // dash when it holds a blank, nothing at the end of the line.
        const char* run = p;
        bool has_blank = false;
        while (blank(*p) || *p == '-') has_blank |= blank(*p++);
        if (*p == '\0' && has_blank) break;
        if (has_blank)
            kept += '-';
        else
            kept.append(run, p);
    }
    return kept;
}

void remove_stale_number_temporaries(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        struct stat st {};
        if (!(our_temporary(name, "phone.no") || our_temporary(name, "emergency.no")) ||
            lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
            continue;
        // One only just written may belong to a write still under way.
        std::error_code age_ec;
        const auto written = fs::last_write_time(it->path(), age_ec);
        if (!age_ec && now - written < std::chrono::seconds(2)) continue;
        unlink(it->path().c_str());
    }
}
