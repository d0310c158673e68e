// Voice files are looked up without regard to letter case: the program asks
// for THANKYOU.voc as well as welcome.voc, as names on its first home's
// file system were matched.
#include "speech/voice_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "speech/voc.h"

namespace {

bool safe_name(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos
           && name.find('\0') == std::string::npos;
}

bool regular_file(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string dir_entry(const std::string& dir, const std::string& entry)
{
    return (dir.empty() ? std::string(".") : dir) + "/" + entry;
}

} // namespace

std::string voice_find(const std::string& name, const std::vector<std::string>& dirs)
{
    if (!safe_name(name))
        return {};
    for (const std::string& dir : dirs) {
        const std::string exact = dir_entry(dir, name);
        if (regular_file(exact))
            return exact;
        DIR* d = opendir(dir.empty() ? "." : dir.c_str());
        if (!d)
            continue;
        std::string best;
        while (const dirent* e = readdir(d)) {
            const std::string entry = e->d_name;
            if (strcasecmp(entry.c_str(), name.c_str()) != 0 || !regular_file(dir_entry(dir, entry)))
                continue;
            if (best.empty() || entry < best)
                best = entry;   // the same choice whatever order the directory lists
        }
        closedir(d);
        if (!best.empty())
            return dir_entry(dir, best);
    }
    return {};
}

voice_load_result voice_load(const std::string& name, const std::vector<std::string>& dirs,
                             std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const std::string path = voice_find(name, dirs);
    if (path.empty())
        return voice_load_result::missing;
    // Non-blocking, so that a pipe put there under a voice's name cannot hang the program.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return voice_load_result::missing;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        close(fd);
        return voice_load_result::missing;
    }
    const auto length = static_cast<size_t>(st.st_size);
    if (length >= voc_size_limit) {
        close(fd);
        return voice_load_result::rejected;
    }
    try {
        bytes.resize(length);
    } catch (const std::bad_alloc&) {
        close(fd);
        bytes.clear();
        return voice_load_result::rejected;
    }
    size_t got = 0;
    while (got < length) {
        const ssize_t n = read(fd, bytes.data() + got, length - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    // A file that grew since its size was taken no longer fits its buffer.
    uint8_t extra;
    const bool longer = got == length && read(fd, &extra, 1) > 0;
    close(fd);
    if (got != length || longer || voc_check_header(bytes.data(), bytes.size()) != voc_check::ok) {
        bytes.clear();
        return voice_load_result::rejected;
    }
    return voice_load_result::loaded;
}
