#include "progress/progress_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

// Answer n of a made-up run: every game, right and wrong, a second apart.
answer nth_answer(long n) {
    answer a;
    parse_when("2026-12-01 09:00:00", &a.when);
    a.when += n;
    a.game = static_cast<question_game>(n % QUESTION_GAMES);
    switch (a.game) {
    case question_game::addition:
        a.first = static_cast<int8_t>(n % 4 + 1);
        a.second = static_cast<int8_t>(n % 5);
        a.expected = static_cast<int8_t>(a.first + a.second);
        break;
    case question_game::subtraction:
        a.first = static_cast<int8_t>(n % 9 + 1);
        a.second = static_cast<int8_t>(n % a.first);
        a.expected = static_cast<int8_t>(a.first - a.second);
        break;
    default: a.first = a.expected = static_cast<int8_t>(n % 9 + 1);
    }
    a.right = n % 3 == 0;
    a.pressed = static_cast<char>('0' + (a.right ? a.expected : (a.expected + 1) % 10));
    a.milliseconds = static_cast<int32_t>(n % 100000);
    return a;
}

std::string lines_from(long first, long count) {
    std::string text;
    for (long n = first; n < first + count; ++n) text += format_answer(nth_answer(n));
    return text;
}

struct ProgressFile : ::testing::Test {
    std::string dir = make_temp_dir();
    std::string path = dir + "/progress.csv";
    progress_log log{dir};

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ProgressFile, AnswersAreAppendedWholeAfterOneHeaderAndReadBackInOrder) {
    for (long n = 0; n < 5; ++n) ASSERT_TRUE(progress_append(log, nth_answer(n))) << log.problem;
    EXPECT_EQ(read_file(path), ANSWER_HEADER + lines_from(0, 5));
    EXPECT_EQ(log.lines, 5);
    EXPECT_TRUE(log.problem.empty());

    const std::vector<answer> back = progress_read(dir);
    ASSERT_EQ(back.size(), 5u);
    for (long n = 0; n < 5; ++n) EXPECT_EQ(back[size_t(n)], nth_answer(n));

    // A later run goes on after what is there.
    progress_log again{dir};
    ASSERT_TRUE(progress_append(again, nth_answer(5)));
    EXPECT_EQ(again.lines, 6);
    EXPECT_EQ(read_file(path), ANSWER_HEADER + lines_from(0, 6));
}

// A child's record is the family's alone, whatever the umask.
TEST_F(ProgressFile, TheRecordIsItsOwnersAlone) {
    const mode_t before = umask(022);
    ASSERT_TRUE(progress_append(log, nth_answer(0)));
    umask(before);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A crash that left half a line: the reader skips it, and the next run's
// first answer cuts it off instead of gluing itself to it.
TEST_F(ProgressFile, ATornLastLineIsSkippedAndCutBeforeTheNextAnswer) {
    const std::string whole = ANSWER_HEADER + lines_from(0, 3);
    const std::string torn = format_answer(nth_answer(3)).substr(0, 20);
    write_file(path, whole + torn);
    EXPECT_EQ(progress_read(dir).size(), 3u);

    ASSERT_TRUE(progress_append(log, nth_answer(4)));
    EXPECT_EQ(read_file(path), whole + format_answer(nth_answer(4)));
    EXPECT_EQ(log.lines, 4);
}

// A whole last answer that only lacks its line end (an editor's save) is
// an answer: read, counted, and given its line end before the next one.
TEST_F(ProgressFile, AWholeLastLineWithoutItsLineEndIsKept) {
    std::string last = format_answer(nth_answer(2));
    last.pop_back();
    write_file(path, ANSWER_HEADER + lines_from(0, 2) + last);
    EXPECT_EQ(progress_read(dir).size(), 3u);
    ASSERT_TRUE(progress_append(log, nth_answer(3)));
    EXPECT_EQ(read_file(path), ANSWER_HEADER + lines_from(0, 4));
    EXPECT_EQ(log.lines, 4);
    EXPECT_EQ(progress_read(dir).size(), 4u);
}

// The file saved by a spreadsheet (CRLF, quoted fields) reads as before
// and takes further answers.
TEST_F(ProgressFile, ASpreadsheetsSaveKeepsEveryAnswer) {
    std::string saved;
    for (const std::string& line : {std::string(ANSWER_HEADER), lines_from(0, 1), lines_from(1, 1), lines_from(2, 1)}) {
        std::string l = line.substr(0, line.size() - 1);
        if (line == lines_from(1, 1)) {  // every field quoted, as some spreadsheets write them
            std::string quoted = "\"";
            for (char c : l) quoted += c == ',' ? std::string("\",\"") : std::string(1, c);
            l = quoted + "\"";
        }
        saved += l + "\r\n";
    }
    write_file(path, saved);
    const std::vector<answer> back = progress_read(dir);
    ASSERT_EQ(back.size(), 3u);
    for (long n = 0; n < 3; ++n) EXPECT_EQ(back[size_t(n)], nth_answer(n));
    ASSERT_TRUE(progress_append(log, nth_answer(3)));
    EXPECT_EQ(log.lines, 4);  // the CRLF header is no answer
    EXPECT_EQ(progress_read(dir).size(), 4u);
}

// Lines a parent's spreadsheet changed or added are left in the file but
// not counted as answers.
TEST_F(ProgressFile, LinesThatAreNoAnswersAreLeftOut) {
    write_file(path, ANSWER_HEADER + lines_from(0, 2) + "total,,,,,,\n\n" + lines_from(2, 1));
    const std::vector<answer> back = progress_read(dir);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2], nth_answer(2));
}

TEST_F(ProgressFile, PastTheLimitTheOldestAreDroppedByOneRename) {
    write_file(path, ANSWER_HEADER + lines_from(0, PROGRESS_LIMIT - 1));
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    ASSERT_TRUE(progress_append(log, nth_answer(PROGRESS_LIMIT - 1)));  // the limit reached: appended
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(log.lines, PROGRESS_LIMIT);

    ASSERT_TRUE(progress_append(log, nth_answer(PROGRESS_LIMIT)));  // one past: the oldest thousand go
    const long kept = PROGRESS_LIMIT - PROGRESS_DROP + 1;
    EXPECT_EQ(log.lines, kept);
    EXPECT_EQ(read_file(path), ANSWER_HEADER + lines_from(PROGRESS_LIMIT + 1 - kept, kept));
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file, renamed in
    EXPECT_EQ(entries(), std::vector<std::string>{"progress.csv"});

    // A run that finds a file longer than the limit (an older copy, an edit)
    // brings it down at its first answer.
    write_file(path, ANSWER_HEADER + lines_from(0, PROGRESS_LIMIT + 50));
    progress_log later{dir};
    ASSERT_TRUE(progress_append(later, nth_answer(PROGRESS_LIMIT + 50)));
    EXPECT_EQ(read_file(path), ANSWER_HEADER + lines_from(PROGRESS_LIMIT + 51 - kept, kept));
}

// A disk that fills in the middle of a line: the line is taken back, so the
// file stays whole lines, and the record says why.
TEST_F(ProgressFile, AWriteCutShortIsTakenBackWhole) {
    ASSERT_TRUE(progress_append(log, nth_answer(0)));
    const std::string before = read_file(path);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit room{rlim_t(before.size() + 10), rlim_t(before.size() + 10)};
        setrlimit(RLIMIT_FSIZE, &room);
        const bool kept = progress_append(log, nth_answer(1));
        const bool said = log.problem.find("progress.csv") != std::string::npos;
        _exit(!kept && said ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_file(path), before);
    ASSERT_TRUE(progress_append(log, nth_answer(2)));
    EXPECT_EQ(read_file(path), before + format_answer(nth_answer(2)));
}

TEST_F(ProgressFile, AFolderThatCannotBeWrittenLosesOnlyTheAnswer) {
    fs::permissions(dir,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    // Root writes anywhere: the checks run as nobody then.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        progress_log child{dir};
        const bool refused =
            !progress_append(child, nth_answer(0)) && child.problem.find("Permission denied") != std::string::npos;
        const bool kept_on = !progress_set_recording(child, false) && progress_recording_on(dir);
        _exit(refused && kept_on ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(entries().empty());
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_TRUE(progress_append(log, nth_answer(0)));
    EXPECT_TRUE(log.problem.empty());
}

TEST_F(ProgressFile, SomethingElseInTheFilesPlaceIsLeftAlone) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(progress_append(log, nth_answer(0)));  // and does not hang
    EXPECT_TRUE(progress_read(dir).empty());
    fs::remove(path);
    fs::create_directory(path);
    EXPECT_FALSE(progress_append(log, nth_answer(0)));
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(ProgressFile, ErasingAndSwitchingOffLastBeyondTheRun) {
    ASSERT_TRUE(progress_append(log, nth_answer(0)));
    ASSERT_TRUE(progress_erase(log));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(progress_read(dir).empty());
    EXPECT_TRUE(progress_erase(log));  // nothing left to erase is no failure

    EXPECT_TRUE(progress_recording_on(dir));
    ASSERT_TRUE(progress_set_recording(log, false));
    EXPECT_FALSE(progress_recording_on(dir));
    EXPECT_EQ(entries(), std::vector<std::string>{"progress.off"});
    ASSERT_TRUE(progress_set_recording(log, false));  // twice off is still off
    EXPECT_FALSE(progress_recording_on(dir));
    ASSERT_TRUE(progress_set_recording(log, true));
    EXPECT_TRUE(progress_recording_on(dir));
    EXPECT_TRUE(entries().empty());
}

TEST_F(ProgressFile, ARewriteKilledHalfWayLeavesTheOldFileAndItsTemporaryGoes) {
    write_file(path, ANSWER_HEADER + lines_from(0, 3));
    write_file(path + ".a1B2c3", "half a rewrite");
    write_file(path + ".keep", "not ours");
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    fs::last_write_time(path + ".a1B2c3", old);
    ASSERT_TRUE(progress_append(log, nth_answer(3)));
    EXPECT_EQ(entries(), (std::vector<std::string>{"progress.csv", "progress.csv.keep"}));
}

// Hundreds of kills at random moments of appending, also across the
// rewrites at the limit: what is left is always whole lines of answers, no
// more of them than the limit, and never a temporary that lingers.
TEST_F(ProgressFile, KillsDuringAppendsLeaveWholeLinesOnly) {
    write_file(path, ANSWER_HEADER + lines_from(0, PROGRESS_LIMIT - 3));
    std::mt19937 random(28);
    long next = PROGRESS_LIMIT;
    int torn = 0;
    for (int kill = 0; kill < 300; ++kill) {
        const long start = next;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            progress_log child{dir};
            for (long n = start;; ++n) progress_append(child, nth_answer(n));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        // One write() a line leaves the line whole or absent; only a kill
        // between two pages of one write could leave a torn end, which the
        // reader skips and the next run cuts: never a broken whole line.
        const std::string text = read_file(path);
        ASSERT_EQ(text.rfind(ANSWER_HEADER, 0), 0u);
        torn += text.back() != '\n';
        const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) - 1;
        ASSERT_LE(lines, PROGRESS_LIMIT);
        const std::vector<answer> back = progress_read(dir);
        ASSERT_EQ(static_cast<long>(back.size()), lines) << "a broken line after kill " << kill;
        next = start + 1000;  // the next child's answers are told apart from this one's
    }
    EXPECT_LE(torn, 3);  // a line written in pieces would tear at many kills
    // A kill in a rewrite leaves its temporary; the next run removes it.
    for (const auto& name : entries())
        if (name != "progress.csv")
            fs::last_write_time(dir + "/" + name, fs::file_time_type::clock::now() - std::chrono::minutes(1));
    progress_log next_run{dir};
    ASSERT_TRUE(progress_append(next_run, nth_answer(next)));
    EXPECT_EQ(entries(), std::vector<std::string>{"progress.csv"});
}

}  // namespace
