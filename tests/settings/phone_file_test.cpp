/*
 * Each test writes numbers into a real temporary directory and then checks what is on disk:
 * content, mode, links and leftover names. The fixture supplies the directory, and many tests end
 * by comparing its listing, so a temporary left behind by a write shows up as an extra name.
 * Writes that need fewer rights or a size limit run in a forked child, whose exit status carries
 * the result back. One test runs the whole built program through a shell, and the last one covers
 * the removal of old temporaries.
 */
#include "settings/phone_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

bool write_phone_file(const std::string& dir, const char* text) { return write_number_file(dir, "phone.no", text); }

// googletest builds a new fixture object for each test, so no two tests share a directory. dir
// must stay declared before path, which is initialised from it.
struct PhoneFile : ::testing::Test {
    std::string dir = make_temp_dir();
    std::string path = dir + "/phone.no";
    void TearDown() override {
        // A test may leave the directory at 0555, where an ordinary user could not remove its
        // entries, so the owner's rights come back first.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    // Nothing but phone.no may be left in the directory.
    std::vector<std::string> entries() const {
        // The iterator gives names in no fixed order, so tests expecting more than one name sort
        // both sides.
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(PhoneFile, CreatesTheFileWhenMissing) {
    ASSERT_TRUE(write_phone_file(dir, "555-1212"));
    EXPECT_EQ(read_file(path), "555-1212");
    EXPECT_EQ(entries(), std::vector<std::string>{"phone.no"});
}

TEST_F(PhoneFile, ANewFileIsItsOwnersAloneWhateverTheUmask) {
    // Under umask 022 a file created with 0666 would come out as 0644, so the 0600 expected below
    // has to come from the writer.
    const mode_t before = umask(022);
    ASSERT_TRUE(write_phone_file(dir, "555-1212"));
    umask(before);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PhoneFile, EachNumberFileIsWrittenOnItsOwn) {
    write_file(path, "555-1212");
    ASSERT_TRUE(write_number_file(dir, "emergency.no", "112"));
    ASSERT_TRUE(write_number_file(dir, "emergency.no", "999"));
    EXPECT_EQ(read_file(dir + "/emergency.no"), "999");
    EXPECT_EQ(read_file(path), "555-1212");
    auto names = entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"emergency.no", "phone.no"}));
}

TEST_F(PhoneFile, ShorterNumberReplacesTheWholeOldOne) {
    write_file(path, "0123456789012345678\n");
    // Writing over the old bytes without truncating would leave "9113456789012345678" and the
    // newline.
    ASSERT_TRUE(write_phone_file(dir, "911"));
    EXPECT_EQ(read_file(path), "911");
    EXPECT_EQ(entries(), std::vector<std::string>{"phone.no"});
}

TEST_F(PhoneFile, EmptyTextKeepsTheStoredNumberAndCreatesNothing) {
    // Empty text counts as success, both with no file and with a stored number.
    ASSERT_TRUE(write_phone_file(dir, ""));
    EXPECT_TRUE(entries().empty());
    write_file(path, "555-1212");
    ASSERT_TRUE(write_phone_file(dir, ""));
    EXPECT_EQ(read_file(path), "555-1212");
}

TEST_F(PhoneFile, KeepsThePermissionsOfTheOldFile) {
    write_file(path, "1");
    // 0640 differs from the 0600 of a new file, so finding it afterwards shows the mode was
    // carried over.
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(write_phone_file(dir, "2"));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(PhoneFile, ReplacesTheTargetOfASymlinkAndKeepsTheLink) {
    std::string real = dir + "/numbers.txt";
    write_file(real, "old-number");
    // The target is relative, so it resolves against the link's directory, not the working
    // directory.
    fs::create_symlink("numbers.txt", path);
    ASSERT_TRUE(write_phone_file(dir, "555"));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(read_file(real), "555");
}

// A link whose file is not there yet (a parent's link into a synced folder,
// before the first number) makes that file, through a chain of links too.
TEST_F(PhoneFile, ALinkToAFileNotYetMadeMakesItAndKeepsTheLink) {
    fs::create_directory(dir + "/synced");
    fs::create_symlink("synced/numbers", dir + "/link");
    // The chain is phone.no to link to synced/numbers; only the directory synced exists yet.
    fs::create_symlink("link", path);
    ASSERT_TRUE(write_phone_file(dir, "555"));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_TRUE(fs::is_symlink(dir + "/link"));
    EXPECT_EQ(read_file(dir + "/synced/numbers"), "555");
    // A loop of links has no file at its end: the write fails and leaves the links.
    fs::remove(dir + "/link");
    fs::create_symlink("phone.no", dir + "/link");
    EXPECT_FALSE(write_phone_file(dir, "666"));
    EXPECT_TRUE(fs::is_symlink(path));
}

TEST_F(PhoneFile, NameTakenByADirectoryFailsAndHarmsNothing) {
    fs::create_directory(path);
    // The file inside shows the directory was not emptied or swapped; entries() lists the top
    // level only.
    write_file(path + "/inside", "keep");
    EXPECT_FALSE(write_phone_file(dir, "555-1212"));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(read_file(path + "/inside"), "keep");
    EXPECT_EQ(entries(), std::vector<std::string>{"phone.no"});
}

TEST_F(PhoneFile, MissingDirectoryFails) { EXPECT_FALSE(write_phone_file(dir + "/no-such-dir", "555")); }

// Permission checks do not bind root: as root, the writer runs in a child
// that has given up its rights.
bool write_unprivileged(const std::string& dir, const char* text) {
    if (geteuid() != 0) return write_phone_file(dir, text);
    pid_t pid = fork();
    if (pid == 0) {
        // The group goes first, because after setuid the process may no longer change it. Exit 2
        // keeps a failed drop apart from a failed write, which exits 1.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        _exit(write_phone_file(dir, text) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not drop privileges";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PhoneFile, ReadOnlyFileIsLeftAloneEvenInAWritableDirectory) {
    // With the directory open to all, only the file's 0444 mode can cause the refusal. A rename
    // needs rights on the directory alone, so it would not be stopped by that mode.
    chmod(dir.c_str(), 0777);
    write_file(path, "555-1212");
    chmod(path.c_str(), 0444);
    EXPECT_FALSE(write_unprivileged(dir, "1"));
    EXPECT_EQ(read_file(path), "555-1212");
    EXPECT_EQ(entries(), std::vector<std::string>{"phone.no"});
}

TEST_F(PhoneFile, ReadOnlyDirectoryFails) {
    write_file(path, "555-1212");
    // The reverse case: overwriting in place would be allowed here, so the expected failure shows
    // that a write needs to create entries in the directory.
    chmod(path.c_str(), 0666);
    chmod(dir.c_str(), 0555);
    EXPECT_FALSE(write_unprivileged(dir, "1"));
    EXPECT_EQ(read_file(path), "555-1212");
    EXPECT_EQ(entries(), std::vector<std::string>{"phone.no"});
}

// Under a file size limit the write fails like any other: nothing changes,
// nothing is left, and the program is not ended by SIGXFSZ.
TEST_F(PhoneFile, AFileSizeLimitFailsTheWriteAndHarmsNothing) {
    write_file(path, "555-1212");
    pid_t pid = fork();
    if (pid == 0) {
        // With the signal ignored, a write past the limit returns an error instead of killing the
        // child. The limit of 0 stops even the first byte and, set after the fork, leaves the test
        // process unlimited.
        signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        _exit(write_phone_file(dir, "911") ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_EQ(read_file(path), "555-1212");
    EXPECT_EQ(entries(), std::vector<std::string>{"phone.no"});
}

TEST_F(PhoneFile, TheProgramReportsAWriteStoppedByAFileSizeLimitAndGoesOn) {
    write_file(path, "555-1212");
    // The order of redirections matters: standard error goes to the pipe first, then standard
    // output is discarded. The single quotes stop the shell from taking the angle brackets in the
    // keys as redirections.
    const std::string command = "prlimit --fsize=0 " VOX_BINARY " --headless --no-sound --data-dir " + dir +
                                " --keys '9P911<Enter><after 3000>x<Esc>y' 2>&1 >/dev/null";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
    const int status = pclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // Standard error names the file and why; the screen says its own line.
    EXPECT_NE(text.find("voxamelo: cannot write " + dir + "/phone.no: File too large\n"), std::string::npos) << text;
    EXPECT_EQ(read_file(path), "555-1212");
}

// What a write killed half way leaves is removed at start-up; nothing else is.
TEST_F(PhoneFile, StaleTemporariesAreRemovedAndNothingElse) {
    write_file(path, "555-1212");
    const std::vector<std::string> stale = {"phone.no.Ab3xY9", "phone.no.000000"};
    // A temporary is "phone.no." plus exactly six letters or digits. Ab3xY9z has seven, Ab-xY9 has
    // a hyphen and xphone.no has the wrong start. Fresh1 fits but is too new; Dir123 and Link12
    // fit but become a directory and a link below.
    const std::vector<std::string> kept = {"phone.no.bak",     "phone.no.Ab3xY9z", "phone.no.Ab-xY9", "phone.no.Fresh1",
                                           "xphone.no.Ab3xY9", "phone.no.Dir123",  "phone.no.Link12"};
    for (const std::string& name : stale) write_file(dir + "/" + name, "55");
    for (const std::string& name : kept) write_file(dir + "/" + name, "55");
    fs::remove(dir + "/phone.no.Dir123");
    fs::create_directory(dir + "/phone.no.Dir123");
    fs::remove(dir + "/phone.no.Link12");
    fs::create_symlink("phone.no", dir + "/phone.no.Link12");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string& name : stale) fs::last_write_time(dir + "/" + name, old);
    // Setting the time through Link12 would follow the link and age phone.no instead.
    for (const std::string& name : kept)
        if (name != "phone.no.Fresh1" && name != "phone.no.Link12") fs::last_write_time(dir + "/" + name, old);

    remove_stale_number_temporaries(dir);
    // Comparing the full list catches a stale file that stayed as well as a kept one that went.
    std::vector<std::string> expected = kept;
    expected.push_back("phone.no");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> left = entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(read_file(path), "555-1212");
}

}  // namespace
