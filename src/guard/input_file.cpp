/*
 * Reads a whole file into memory under a size limit, refusing what is not a regular file before
 * any byte is read. The size is checked twice, first as fstat reports it and again by counting
 * what was read, since a file can grow in between. After a failure bytes may hold a partial read,
 * so only a true result makes it usable.
 */
#include "guard/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string size_text(size_t bytes) {
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

bool read_input_file(const std::string& path, size_t limit, std::vector<char>* bytes, std::string* problem) {
    if (bytes) bytes->clear();
    // Non-blocking: opening a FIFO must not wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        *problem = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        *problem = path + " is not a regular file";
        return false;
    }
    const std::string too_large = path + " is larger than " + size_text(limit);
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        close(fd);
        *problem = too_large;
        return false;
    }
    if (!bytes) {
        close(fd);
        return true;
    }
    // The file may grow while it is read: never more than the limit and a byte.
    bytes->resize(static_cast<size_t>(st.st_size) + 1);
    // The spare byte lets the end show without growing the buffer: a 10-byte file gets 11, the
    // first read can bring 10 and the next returns 0.
    size_t got = 0;
    for (;;) {
        if (got == bytes->size()) {
            // A full buffer within the limit grows, but to limit + 1 at most; filling that last
            // byte proves the file too large.
            if (got > limit) break;
            bytes->resize(std::min(limit + 1, got * 2 + 1));
        }
        const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *problem = "cannot read " + path + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    if (got > limit) {
        *problem = too_large;
        return false;
    }
    bytes->resize(got);
    return true;
}
