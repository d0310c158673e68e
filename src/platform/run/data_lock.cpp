#include "platform/run/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

data_lock_result lock_data_dir(const std::string& dir) {
    // Kept open until the process ends; close-on-exec so that no program it
    // starts inherits the lock.
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return data_lock_result::not_lockable;
    int r;
    do r = flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r == 0) return data_lock_result::held;
    const int why = errno;
    close(fd);
    return why == EWOULDBLOCK ? data_lock_result::in_use : data_lock_result::not_lockable;
}
