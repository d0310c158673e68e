// Children of the program start with the signals it watches unblocked: a
// helper or X server started after platform_start still ends on SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/run/runtime.h"
#include "platform/start/start.h"

TEST(ChildSignals, AChildStartedAfterPlatformStartEndsOnSigterm) {
    const char* args[] = {"voxamelo", "--headless", nullptr};
    ASSERT_EQ(platform_start(2, const_cast<char**>(args)), -1);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(pid, SIGTERM);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 50 && done == 0; ++i) {
        done = waitpid(pid, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the child ignored SIGTERM: it inherited the signal blocked";
    }
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    platform_finish(0);
}
