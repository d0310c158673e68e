#include "support/run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Every directory a test program makes goes when that program ends, so runs
// of the suite leave nothing behind in /tmp. Only the process that made them
// removes them: a forked child that exits normally leaves them to its parent.
struct temp_dirs {
    // Taken when the list is first used; a child forked later inherits this number and so fails
    // the comparison in the destructor.
    pid_t owner = getpid();
    std::vector<std::string> made;
    ~temp_dirs() {
        if (getpid() != owner) return;
        for (const auto& dir : made) {
            // Some tests lock directories; open them again so they can go.
            std::error_code ignored;
            namespace fs = std::filesystem;
            // The top directory comes first, because the iterator below can't list it while it is
            // locked.
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
            // A directory gets its permissions back while the iterator stands on it, before
            // increment tries to go down into it.
            for (fs::recursive_directory_iterator it(dir, ignored), end; !ignored && it != end; it.increment(ignored))
                if (it->is_directory(ignored))
                    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            fs::remove_all(dir, ignored);
        }
    }
};

// Built at the first successful make_temp_dir and destroyed at normal exit, which is what triggers
// the cleanup.
temp_dirs& made_dirs() {
    static temp_dirs dirs;
    return dirs;
}

// The build's program, or the one VOX_TEST_PROGRAM names (the test of a
// tree only root can reach runs a copy in such a folder).
std::string program_path() {
    const char* named = std::getenv("VOX_TEST_PROGRAM");
    return named && *named ? named : VOX_BINARY;
}

// The program as user nobody runs it: a copy, with its voice pack, in a
// folder of the run's own, readable by all. The tree may lie where other
// users cannot reach (under /root), with modes of its own.
std::string program_for_nobody(const std::string& work) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(work) / "program";
    const fs::path program = dir / "voxamelo";
    const fs::path voices = fs::path(program_path()).parent_path() / "voices";
    std::error_code ec;
    fs::create_directory(dir, ec);
    if (!ec) fs::copy_file(program_path(), program, ec);
    if (!ec && fs::is_directory(voices, ec))
        fs::copy(fs::canonical(voices, ec), dir / "voices", fs::copy_options::recursive, ec);
    if (ec) return program_path();
    const auto open_dir = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    const auto open_file =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(dir, open_dir, ec);
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        fs::permissions(it->path(), it->is_directory(ec) ? open_dir : open_file, ec);
    fs::permissions(program, open_dir, ec);
    return program.string();
}

}  // namespace

std::string make_temp_dir() {
    std::string pattern = "/tmp/voxamelo-test-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern has to be a writable string. On failure the
    // caller gets an empty path.
    char* made = mkdtemp(pattern.data());
    if (!made) return std::string();
    made_dirs().made.emplace_back(made);
    return made;
}

// A file that can't be opened reads as an empty string, so callers can't tell it from an empty
// file.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

program_run run_program(const program_args& args) {
    program_run run;
    run.data_dir = args.data_dir.empty() ? make_temp_dir() : args.data_dir;
    std::string work = make_temp_dir();
    std::string trace_path = work + "/trace.txt";
    std::string out_path = work + "/stdout.txt";
    std::string err_path = work + "/stderr.txt";

    const bool drop_rights = args.unprivileged && geteuid() == 0;
    std::vector<std::string> argv = {drop_rights ? program_for_nobody(work) : program_path(),
                                     "--headless",
                                     "--data-dir",
                                     run.data_dir,
                                     "--trace",
                                     trace_path,
                                     "--keys",
                                     args.keys};
    if (!args.sound) argv.push_back("--no-sound");
    if (args.shots) {
        run.shots_dir = work + "/shots";
        argv.push_back("--shots");
        argv.push_back(run.shots_dir);
    }
    argv.insert(argv.end(), args.extra.begin(), args.extra.end());

    if (drop_rights) chmod(work.c_str(), 0777);  // for the trace and the shots

    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            close(fd);
        }
        if (args.capture_stderr && (fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) >= 0) {
            dup2(fd, 2);
            close(fd);
        }
        if (drop_rights && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
        int null_in = open("/dev/null", O_RDONLY);
        if (null_in >= 0) {
            dup2(null_in, 0);
            close(null_in);
        }
        // The program speaks the system's language: a run is English unless
        // the test gives it a locale of its own.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
        for (const auto& [name, value] : args.environment) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> cargv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.stdout_text = read_file(out_path);
    if (args.capture_stderr) {
        run.stderr_text = read_file(err_path);
        // A sanitizer's report still reaches the test's own output.
        if (run.stderr_text.find("Sanitizer") != std::string::npos ||
            run.stderr_text.find("runtime error:") != std::string::npos)
            std::fputs(run.stderr_text.c_str(), stderr);
    }

    std::istringstream trace(read_file(trace_path));
    for (std::string line; std::getline(trace, line);) {
        size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        run.times.push_back(std::atol(line.substr(0, space).c_str()));
        run.trace.push_back(line.substr(space + 1));
    }
    return run;
}

std::vector<std::string> trace_lines(const program_run& run, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& line : run.trace)
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
}
