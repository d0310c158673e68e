// A number file is opened read-only and read within bounds: a
// read-only file is still shown, and nothing in it can write past a slot.
#include "number_files/number_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/run/options.h"

namespace {

constexpr size_t scan_limit = 64 * 1024;  // a number is a few bytes; never wade through a huge file

struct byte_reader {
    int fd;
    size_t total = 0;
    unsigned char buffer[4096];
    size_t have = 0, next = 0;
    bool ended = false;

    int get() {
        if (next == have) {
            if (ended || total >= scan_limit) return -1;
            ssize_t n;
            do n = read(fd, buffer, sizeof buffer);
            while (n < 0 && errno == EINTR);
            if (n <= 0) {
                ended = true;
                return -1;
            }
            have = static_cast<size_t>(n);
            if (have > scan_limit - total) have = scan_limit - total;
            total += have;
            next = 0;
        }
        return buffer[next++];
    }
};

// White space as a word read counts it in the C locale.
bool blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string number_file_path(const char* name) {
    const std::string& dir = options().data_dir;
    return dir.empty() ? std::string(name) : dir + "/" + name;
}

std::string phone_file_path() { return number_file_path("phone.no"); }

bool read_phone_words(const std::string& path, char words[2][PHONE_WORD_SIZE]) {
    // Non-blocking, so that a pipe or device in the file's place cannot stall the screen.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }

    byte_reader in{fd};
    int c = in.get();
    for (int slot = 0; slot < 2; ++slot) {
        while (c >= 0 && blank(c)) c = in.get();
        if (c < 0) break;
        char word[PHONE_WORD_SIZE] = {};
        int length = 0;
        for (; c >= 0 && !blank(c); c = in.get())
            if (length < PHONE_WORD_SIZE - 1) word[length++] = static_cast<char>(c);
        std::memcpy(words[slot], word, PHONE_WORD_SIZE);
    }
    close(fd);
    return true;
}

std::string read_kept_number(const char* name) {
    char words[2][PHONE_WORD_SIZE] = {};
    read_phone_words(number_file_path(name), words);
    return words[0];
}
