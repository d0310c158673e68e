#include "guard/pid_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

std::string held_path;
pid_t held_by = 0;

// The first line of a small file, or empty.
std::string read_small(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return {};
    char text[64];
    ssize_t n;
    do n = read(fd, text, sizeof text - 1);
    while (n < 0 && errno == EINTR);
    close(fd);
    if (n <= 0) return {};
    text[n] = '\0';
    text[std::strcspn(text, "\n")] = '\0';
    return text;
}

// The holder's process id as the file gives it; 0 for none.
pid_t holder_of(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || pid <= 0 || pid > 0x3FFFFFFF) return 0;
    return static_cast<pid_t>(pid);
}

// Whether pid runs the same program as this process: a process id is used
// again once its process has ended. Where /proc does not say, it may be.
bool one_of_ours(pid_t pid) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return false;
    const std::string theirs = read_small("/proc/" + std::to_string(pid) + "/comm");
    const std::string ours = read_small("/proc/self/comm");
    return theirs.empty() || ours.empty() || theirs == ours;
}

void release_at_exit() { release_pid_lock(); }

}  // namespace

pid_lock_result take_pid_lock(const std::string& dir, std::string* problem) {
    const std::string path = (dir.empty() ? std::string(".") : dir) + "/" + pid_lock_name;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            const std::string line = std::to_string(getpid()) + "\n";
            const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
            if (close(fd) != 0 || !written) {
                *problem = std::string("cannot write ") + path + ": " + std::strerror(errno ? errno : EIO);
                unlink(path.c_str());
                return pid_lock_result::failed;
            }
            // Another start that found a stale file at the same moment may
            // have removed this one: the lock is ours only if it still says so.
            if (holder_of(read_small(path)) != getpid()) return pid_lock_result::in_use;
            static const bool registered = std::atexit(release_at_exit) == 0;
            (void)registered;
            held_path = path;
            held_by = getpid();
            return pid_lock_result::held;
        }
        if (errno != EEXIST) {
            *problem = std::string("cannot make ") + path + ": " + std::strerror(errno);
            return pid_lock_result::failed;
        }
        struct stat before {};
        if (lstat(path.c_str(), &before) != 0) continue;  // gone meanwhile: try again
        if (!S_ISREG(before.st_mode)) {
            *problem = path + " is not a regular file";
            return pid_lock_result::failed;
        }
        const pid_t holder = holder_of(read_small(path));
        if (holder == 0) {
            // Made an instant ago, its number not written yet: a start under way.
            if (std::time(nullptr) - before.st_mtime < 2) return pid_lock_result::in_use;
        } else if (holder != getpid() && one_of_ours(holder)) {
            return pid_lock_result::in_use;
        }
        // Stale: removed, unless another start has replaced it meanwhile.
        struct stat now {};
        if (lstat(path.c_str(), &now) == 0 && now.st_ino == before.st_ino && now.st_dev == before.st_dev)
            unlink(path.c_str());
    }
    return pid_lock_result::in_use;
}

void release_pid_lock() {
    if (held_path.empty() || held_by != getpid()) return;  // a child started from here holds nothing
    if (holder_of(read_small(held_path)) == held_by) unlink(held_path.c_str());
    held_path.clear();
}
