#include "platform/data_folder/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "guard/pid_lock.h"

namespace {

// The lock file instead, where flock says why it could not.
data_lock_result lock_file_instead(const std::string& dir, const std::string& flock_problem, std::string* problem) {
    std::string why;
    switch (take_pid_lock(dir, &why)) {
    case pid_lock_result::held: return data_lock_result::held;
    case pid_lock_result::in_use: return data_lock_result::in_use;
    case pid_lock_result::failed: break;
    }
    if (problem) *problem = flock_problem + "; " + why;
    return data_lock_result::not_lockable;
}

}  // namespace

data_lock_result lock_data_dir(const std::string& dir, std::string* problem) {
    // Kept open until the process ends; close-on-exec so that no program it
    // starts inherits the lock.
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return lock_file_instead(dir, std::string("cannot open it: ") + std::strerror(errno), problem);
    int r;
    do r = flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r == 0) return data_lock_result::held;
    const int why = errno;
    close(fd);
    if (why == EWOULDBLOCK) return data_lock_result::in_use;
    return lock_file_instead(dir, std::string("flock: ") + std::strerror(why), problem);
}
