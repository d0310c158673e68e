// The lock file that keeps one program per folder where flock cannot lock.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "guard/pid_lock.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

// What take_pid_lock answers in a child process of this one (a second
// program), which then ends through exit as a program does.
pid_lock_result take_in_child(const std::string& dir) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        std::string problem;
        std::exit(static_cast<int>(take_pid_lock(dir, &problem)));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return static_cast<pid_lock_result>(WEXITSTATUS(status));
}

// A process id that belongs to no process: one of a child that has ended.
pid_t ended_process() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST(PidLock, KeepsASecondProgramOutUntilTheFirstLets) {
    const std::string dir = make_temp_dir();
    std::string problem;
    ASSERT_EQ(take_pid_lock(dir, &problem), pid_lock_result::held) << problem;
    EXPECT_EQ(read_file(dir + "/" + pid_lock_name), std::to_string(getpid()) + "\n");
    EXPECT_EQ(take_in_child(dir), pid_lock_result::in_use);
    // A child that ends takes nothing with it.
    EXPECT_TRUE(fs::exists(dir + "/" + pid_lock_name));
    release_pid_lock();
    EXPECT_FALSE(fs::exists(dir + "/" + pid_lock_name));
    EXPECT_EQ(take_in_child(dir), pid_lock_result::held);
    EXPECT_FALSE(fs::exists(dir + "/" + pid_lock_name)) << "not removed when its holder ended";
    fs::remove_all(dir);
}

TEST(PidLock, AFileLeftBehindIsTakenOver) {
    struct left_behind {
        const char* what;
        std::string text;
    };
    // Process 1 runs another program than this test; a file that names no
    // number is only as young as a start under way while it is new.
    const left_behind cases[] = {
        {"a process that has ended", std::to_string(ended_process()) + "\n"},
        {"another program's process", "1\n"},
        {"no number at all", "rubbish"},
    };
    for (const left_behind& c : cases) {
        const std::string dir = make_temp_dir();
        const std::string path = dir + "/" + pid_lock_name;
        write_file(path, c.text);
        const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(1);
        fs::last_write_time(path, old);
        std::string problem;
        EXPECT_EQ(take_pid_lock(dir, &problem), pid_lock_result::held) << c.what << ": " << problem;
        EXPECT_EQ(read_file(path), std::to_string(getpid()) + "\n") << c.what;
        release_pid_lock();
        fs::remove_all(dir);
    }
}

TEST(PidLock, AFolderWhereNoFileCanBeMadeSaysWhy) {
    const std::string dir = make_temp_dir();
    std::string problem;
    EXPECT_EQ(take_pid_lock(dir + "/missing", &problem), pid_lock_result::failed);
    EXPECT_NE(problem.find(dir + "/missing/" + pid_lock_name), std::string::npos) << problem;
    EXPECT_NE(problem.find("No such file"), std::string::npos) << problem;
    fs::remove_all(dir);
}

}  // namespace
