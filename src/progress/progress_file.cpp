#include "progress/progress_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

std::string reason(const std::string& path, int error) { return path + ": " + std::strerror(error); }

bool write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t done = write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (done == 0) {
            errno = ENOSPC;
            return false;
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

// A parent's symlink keeps working: what it points to is replaced.
std::string resolved(const std::string& path) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    fs::path target = fs::weakly_canonical(path, ec);
    return ec ? path : target.string();
}

// A child's record is the family's alone.
mode_t default_file_mode() { return 0600; }

}  // namespace

bool replace_file(const std::string& wanted, const std::string& text, std::string* problem) {
    const std::string path = resolved(wanted);
    mode_t mode = default_file_mode();
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0) mode = existing.st_mode & 07777;
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        *problem = reason(wanted, errno);
        return false;
    }
    bool ok = fchmod(fd, mode) == 0 && write_all(fd, text.data(), text.size()) && fsync(fd) == 0;
    const int error = errno;
    ok = close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) {
        const std::string folder = fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path().string();
        const int dir_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir_fd >= 0) {
            fsync(dir_fd);
            close(dir_fd);
        }
        return true;
    }
    *problem = reason(wanted, ok ? errno : error);
    unlink(temp.c_str());
    return false;
}

namespace {

// Whether name is a rewrite's temporary: the file's name, a dot and six
// letters or digits, as mkstemp makes them.
bool our_temporary(const std::string& name, const std::string& base) {
    if (name.size() != base.size() + 7 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.')
        return false;
    for (size_t i = base.size() + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// A rewrite killed half way leaves its temporary; only this run writes here.
void remove_temporaries(const std::string& dir, const std::string& base) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (!our_temporary(it->path().filename().string(), base) || lstat(it->path().c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != geteuid())
            continue;
        std::error_code age_ec;
        const auto written = fs::last_write_time(it->path(), age_ec);
        if (!age_ec && now - written < std::chrono::seconds(2)) continue;
        unlink(it->path().c_str());
    }
}

// The file's bytes, or its last PROGRESS_READ_LIMIT bytes from the start of
// a line. False when it cannot be read; an absent file reads as empty.
bool read_tail(const std::string& path, std::string* text) {
    text->clear();
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    off_t from = 0;
    if (st.st_size > PROGRESS_READ_LIMIT) from = st.st_size - PROGRESS_READ_LIMIT;
    text->resize(static_cast<size_t>(st.st_size - from));
    size_t got = 0;
    while (got < text->size()) {
        const ssize_t n = pread(fd, text->data() + got, text->size() - got, from + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    text->resize(got);
    if (from > 0) {  // the first line is only a part of one
        const size_t end = text->find('\n');
        text->erase(0, end == std::string::npos ? text->size() : end + 1);
    }
    return true;
}

// The whole lines of text, each with its line end; a torn last line is left out.
template <class Each>
void each_whole_line(const std::string& text, Each each) {
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        each(std::string_view(text).substr(start, end - start + 1));
}

bool is_header(std::string_view line) {
    if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n")  // a spreadsheet's save
        return line.substr(0, line.size() - 2) ==
               std::string_view(ANSWER_HEADER).substr(0, std::strlen(ANSWER_HEADER) - 1);
    return line == ANSWER_HEADER;
}

// Where the whole lines of text end: after the last line end, or after all
// of it when what follows is a whole answer that only lacks its line end
// (an editor's save); what is left after that is a line torn by a crash.
size_t whole_lines_end(const std::string& text) {
    const size_t last = text.rfind('\n');
    const size_t start = last == std::string::npos ? 0 : last + 1;
    answer a;
    if (start < text.size() && parse_answer(std::string_view(text).substr(start), &a)) return text.size();
    return start;
}

// The text's whole lines, a whole last answer given its line end.
void keep_whole_lines(std::string* text) {
    const size_t end = whole_lines_end(*text);
    if (end == text->size() && !text->empty() && text->back() != '\n')
        *text += '\n';
    else
        text->resize(end);
}

// The first append of a run: how many answers the file holds, with a torn
// last line cut off (the descriptor writes the file).
bool take_stock(progress_log& log, int fd, const std::string& path) {
    remove_temporaries(log.dir, log.file);
    struct stat st {};
    if (fstat(fd, &st) != 0) return false;
    if (st.st_size > PROGRESS_READ_LIMIT) {
        log.lines = PROGRESS_LIMIT;  // far too long: the next append rewrites it
        return true;
    }
    std::string text;
    if (!read_tail(path, &text)) return false;
    const size_t whole = whole_lines_end(text);
    if (whole < text.size() && ftruncate(fd, st.st_size - static_cast<off_t>(text.size() - whole)) != 0) return false;
    if (whole == text.size() && !text.empty() && text.back() != '\n') {
        // A whole last answer without its line end: it gets one, so the next
        // answer starts a line of its own.
        if (write(fd, "\n", 1) != 1) return false;
        text += '\n';
    }
    long lines = 0;
    each_whole_line(text, [&lines](std::string_view line) {
        if (!is_header(line)) ++lines;
    });
    log.lines = lines;
    return true;
}

// The file with its oldest answers dropped and a's line added, by rename.
bool rewrite_with(progress_log& log, const std::string& path, const std::string& line) {
    std::string text;
    if (!read_tail(path, &text)) {
        log.problem = reason(path, errno);
        return false;
    }
    keep_whole_lines(&text);
    std::vector<std::string_view> lines;
    each_whole_line(text, [&lines](std::string_view l) {
        if (!is_header(l)) lines.push_back(l);
    });
    const size_t keep = static_cast<size_t>(PROGRESS_LIMIT - PROGRESS_DROP);
    const size_t from = lines.size() > keep ? lines.size() - keep : 0;
    std::string out = ANSWER_HEADER;
    for (size_t i = from; i < lines.size(); ++i) out += lines[i];
    out += line;
    if (!replace_file(path, out, &log.problem)) return false;
    log.lines = static_cast<long>(lines.size() - from) + 1;
    return true;
}

}  // namespace

std::string progress_path(const std::string& dir, const char* name) {
    return (fs::path(dir.empty() ? "." : dir) / name).string();
}

bool progress_append(progress_log& log, const answer& a) {
    const std::string path = progress_path(log.dir, log.file.c_str());
    const std::string line = format_answer(a);
    // Non-blocking, so that a fifo in the file's place cannot hang the game.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        log.problem = reason(path, errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log.problem = path + ": not a plain file";
        close(fd);
        return false;
    }
    if (log.lines < 0 && !take_stock(log, fd, path)) {
        log.problem = reason(path, errno);
        close(fd);
        return false;
    }
    if (log.lines >= PROGRESS_LIMIT) {
        close(fd);
        const bool kept = rewrite_with(log, path, line);
        if (kept) log.problem.clear();
        return kept;
    }

    if (fstat(fd, &st) != 0) {
        log.problem = reason(path, errno);
        close(fd);
        return false;
    }
    const std::string text = st.st_size == 0 ? ANSWER_HEADER + line : line;
    ssize_t done;
    do {
        done = write(fd, text.data(), text.size());
    } while (done < 0 && errno == EINTR);
    if (done != static_cast<ssize_t>(text.size())) {
        const int error = done < 0 ? errno : ENOSPC;
        // Half a line would swallow the next one: the file goes back to as it was.
        if (done > 0 && ftruncate(fd, st.st_size) != 0) log.lines = -1;  // look again next time
        log.problem = reason(path, error);
        close(fd);
        return false;
    }
    // Where the file is kept elsewhere (the page's browser storage) the
    // close is where keeping it can fail.
    if (close(fd) != 0) {
        log.problem = reason(path, errno);
        log.lines = -1;  // look again next time
        return false;
    }
    ++log.lines;
    log.problem.clear();
    return true;
}

std::vector<answer> progress_read(const std::string& dir, const std::string& file) {
    std::vector<answer> answers;
    std::string text;
    if (!read_tail(progress_path(dir, file.c_str()), &text)) return answers;
    keep_whole_lines(&text);
    answers.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
    each_whole_line(text, [&answers](std::string_view line) {
        answer a;
        if (parse_answer(line.substr(0, line.size() - 1), &a)) answers.push_back(a);
    });
    return answers;
}

bool progress_erase(progress_log& log) {
    const std::string path = progress_path(log.dir, log.file.c_str());
    if (unlink(resolved(path).c_str()) != 0 && errno != ENOENT) {
        log.problem = reason(path, errno);
        return false;
    }
    log.lines = 0;
    log.problem.clear();
    return true;
}

bool progress_recording_on(const std::string& dir) {
    struct stat st {};
    return lstat(progress_path(dir, PROGRESS_OFF_FILE).c_str(), &st) != 0;
}

bool progress_set_recording(progress_log& log, bool on) {
    const std::string path = progress_path(log.dir, PROGRESS_OFF_FILE);
    if (on) {
        if (unlink(path.c_str()) != 0 && errno != ENOENT) {
            log.problem = reason(path, errno);
            return false;
        }
        log.problem.clear();
        return true;
    }
    if (!replace_file(path,
                      "While this file is here, VOXAMELO for NUMBERS keeps no record of the answers.\n"
                      "Remove it, or press O on the progress screen, to record them again.\n",
                      &log.problem))
        return false;
    log.problem.clear();
    return true;
}
