// A scripted run exists for what it writes: a trace or a screen picture that
// cannot be written is said once on standard error (never in libpng's words)
// and ends the run with status 5, so that a test cannot pass on a lost trace.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

struct outcome {
    int status = -1;
    std::string text;  // standard output and error
};

outcome run(const std::string& options) {
    const std::string data = make_temp_dir();  // a data directory of its own, as tests run side by side
    // timeout: an output that blocks fails the test instead of hanging it.
    const std::string command = "timeout -s KILL 20 " VOX_BINARY " --headless --no-sound --data-dir " + data +
                                " --keys '9<Esc><Esc>y' " + options + " 2>&1";
    outcome o;
    FILE* out = popen(command.c_str(), "r");
    if (out) {
        char buffer[256];
        while (size_t n = fread(buffer, 1, sizeof buffer, out)) o.text.append(buffer, n);
        const int status = pclose(out);
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::remove_all(data);
    return o;
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(OutputFailure, ATraceThatCannotBeWrittenEndsTheRunWithStatus5) {
    const outcome o = run("--trace /dev/full");
    EXPECT_EQ(o.status, 5) << o.text;
    EXPECT_EQ(count(o.text, "voxamelo: --trace: cannot write /dev/full: No space left on device\n"), 1u) << o.text;
}

TEST(OutputFailure, APictureThatCannotBeWrittenEndsTheRunWithStatus5) {
    // The second picture's name leads to a full device, as on a full disk.
    const std::string dir = make_temp_dir();
    fs::create_symlink("/dev/full", dir + "/0002.png");
    const outcome o = run("--shots " + dir + " --trace " + dir + "/trace");
    EXPECT_EQ(o.status, 5) << o.text;
    EXPECT_EQ(count(o.text, "voxamelo: --shots: cannot write " + dir + "/0002.png"), 1u) << o.text;
    EXPECT_EQ(o.text.find("libpng"), std::string::npos) << o.text;
    EXPECT_TRUE(fs::exists(dir + "/0001.png"));
    const std::string trace = read_file(dir + "/trace");
    EXPECT_NE(trace.find("shot 0001.png"), std::string::npos);
    EXPECT_NE(trace.find("exit 5"), std::string::npos) << trace;
    fs::remove_all(dir);
}

// Only places written without waiting: a FIFO with no reader, a socket or a
// folder as the trace, a FIFO where a picture goes, a folder for pictures that
// cannot be made, are refused at once with the documented status.
TEST(OutputFailure, AnOutputThatWouldBlockOrCannotBeOpenedEndsTheRunWithStatus5) {
    const std::string dir = make_temp_dir();
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    write_file(dir + "/file", "");
    fs::create_directory(dir + "/shots");
    ASSERT_EQ(mkfifo((dir + "/shots/0001.png").c_str(), 0600), 0);
    struct refused {
        std::string options, said;
    };
    const refused cases[] = {
        {"--trace " + dir + "/fifo", "voxamelo: --trace: cannot write " + dir + "/fifo: a FIFO\n"},
        {"--trace " + dir, "voxamelo: --trace: cannot write " + dir + ": a directory\n"},
        {"--trace " + dir + "/missing/trace",
         "voxamelo: --trace: cannot write " + dir + "/missing/trace: No such file or directory\n"},
        {"--shots " + dir + "/shots", "voxamelo: --shots: cannot write " + dir + "/shots/0001.png: a FIFO\n"},
        {"--shots " + dir + "/file/shots", "voxamelo: --shots: "},  // the words are the options parser's
    };
    for (const refused& c : cases) {
        const outcome o = run(c.options);
        EXPECT_EQ(o.status, 5) << c.options << ": " << o.text;
        EXPECT_EQ(count(o.text, c.said), 1u) << c.options << ": " << o.text;
    }
    fs::remove_all(dir);
}

TEST(OutputFailure, ARunThatWritesEverythingEndsAsBefore) {
    const std::string dir = make_temp_dir();
    const outcome o = run("--shots " + dir + " --trace " + dir + "/trace");
    EXPECT_EQ(o.status, 0) << o.text;
    EXPECT_EQ(o.text.find("cannot write"), std::string::npos) << o.text;
    fs::remove_all(dir);
}

}  // namespace

namespace {

// What a report asked for on standard output could not be written (a full
// device, a closed stream): status 5 and one line saying why, never an
// empty file and success.
TEST(OutputFailure, AReportThatCannotBeWrittenToStandardOutputEndsWithStatus5) {
    const std::string data = make_temp_dir();
    const struct {
        const char* options;
        const char* said;
    } reports[] = {
        {"--help", "voxamelo: cannot write the help to standard output: "},
        {"--version", "voxamelo: cannot write the version to standard output: "},
        {"--progress --data-dir DATA", "voxamelo: --progress: cannot write the record to standard output: "},
    };
    for (const auto& r : reports) {
        std::string options = r.options;
        if (const size_t at = options.find("DATA"); at != std::string::npos) options.replace(at, 4, data);
        for (const char* to : {">/dev/full", ">&-"}) {
            SCOPED_TRACE(options + " " + to);
            // Standard error to the pipe read here, standard output where it is told.
            std::string text;
            FILE* out = popen(("exec 3>&1; timeout -s KILL 20 " VOX_BINARY " " + options + " 2>&3 " + to).c_str(), "r");
            ASSERT_NE(out, nullptr);
            char buffer[256];
            while (size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
            const int status = pclose(out);
            EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 5);
            EXPECT_EQ(count(text, "\n"), 1u) << text;
            EXPECT_EQ(text.rfind(r.said, 0), 0u) << text;
        }
        // And where it can be written, as before.
        FILE* out = popen((std::string(VOX_BINARY) + " " + options + " 2>&1").c_str(), "r");
        ASSERT_NE(out, nullptr);
        char buffer[256];
        std::string text;
        while (size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
        EXPECT_EQ(pclose(out), 0);
        EXPECT_FALSE(text.empty());
    }
    fs::remove_all(data);
}

}  // namespace
