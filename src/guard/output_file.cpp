#include "guard/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Whether st is what standard output or error already is: writing there is
// what the program does anyway.
bool a_standard_output(const struct stat& st) {
    for (int fd = 1; fd <= 2; ++fd) {
        struct stat own {};
        if (fstat(fd, &own) == 0 && own.st_dev == st.st_dev && own.st_ino == st.st_ino) return true;
    }
    return false;
}

// Empty when st may be written without waiting; else what it is.
const char* refusal(const struct stat& st) {
    if (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)) return "";
    if ((S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) && a_standard_output(st)) return "";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISDIR(st.st_mode)) return "a directory";
    return "not a regular file";
}

}  // namespace

int open_output_file(const std::string& path, std::string* problem) {
    // Looked at before opening: opening a FIFO for writing can wait for ever,
    // and emptying a device is not ours to do.
    struct stat st {};
    int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (stat(path.c_str(), &st) == 0) {
        if (const char* why = refusal(st); *why) {
            *problem = why;
            errno = EINVAL;
            return -1;
        }
        if (S_ISREG(st.st_mode)) flags |= O_TRUNC;
    } else {
        flags |= O_TRUNC;
    }
    const int fd = open(path.c_str(), flags, 0666);
    if (fd < 0) {
        *problem = std::strerror(errno);
        return -1;
    }
    // What was opened may not be what was looked at.
    if (fstat(fd, &st) != 0 || *refusal(st)) {
        *problem = fstat(fd, &st) == 0 ? refusal(st) : std::strerror(errno);
        close(fd);
        errno = EINVAL;
        return -1;
    }
    // Non-blocking only for the open: a terminal or a pipe the program writes
    // anyway is written as it would be through standard output.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

FILE* open_output_stream(const std::string& path, std::string* problem) {
    const int fd = open_output_file(path, problem);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, "w");
    if (!f) {
        *problem = std::strerror(errno);
        close(fd);
    }
    return f;
}
