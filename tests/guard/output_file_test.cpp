// Outputs a run was told to write: never one where a write would wait.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include "guard/output_file.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

TEST(OutputFile, TakesFilesAndDevicesAndRefusesWhatWouldWait) {
    const std::string dir = make_temp_dir();
    // The earlier text has 31 characters and "trace\n" has 6, so the last read of this file shows
    // that opening it cut the old contents: otherwise their tail would follow the new line.
    write_file(dir + "/old", "an earlier trace that is longer");
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // snprintf cuts a path that does not fit sun_path, so the temporary folder's path has to be
    // short for the socket to lie under the name the table uses.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s/socket", dir.c_str());
    // Binding is enough to make the socket's entry in the folder; nothing has to listen on it.
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct output_case {
        std::string path;
        const char* refused;  // null: taken
    };
    const output_case cases[] = {
        {dir + "/new", nullptr},       {dir + "/old", nullptr}, {"/dev/null", nullptr},
        {dir + "/fifo", "a FIFO"},  // no reader: opening it would wait for one
        {dir + "/socket", "a socket"}, {dir, "a directory"},    {dir + "/missing/trace", "No such file or directory"},
    };
    for (const output_case& c : cases) {
        std::string problem;
        FILE* f = open_output_stream(c.path, &problem);
        if (c.refused) {
            EXPECT_EQ(f, nullptr) << c.path;
            EXPECT_EQ(problem, c.refused) << c.path;
        } else {
            ASSERT_NE(f, nullptr) << c.path << ": " << problem;
            EXPECT_EQ(std::fputs("trace\n", f), 1);
            // A short text may stay in the stream's buffer until here, so a failed write can first
            // show in what fclose answers.
            EXPECT_EQ(std::fclose(f), 0);
        }
    }
    EXPECT_EQ(read_file(dir + "/old"), "trace\n");
    close(sock);
    fs::remove_all(dir);
}
