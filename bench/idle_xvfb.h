// A private X server for the window benchmarks, so they run the same on a
// desktop and on a machine without one.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

struct private_display {
    pid_t pid = -1;
    std::string name;  // ":N", empty when the server did not start

    // screen: WIDTHxHEIGHT of the server's one screen.
    bool start(const char* screen = "1280x800") {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            sigset_t none;  // a server that ignored SIGTERM would never let the benchmark end
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            int null_fd = open("/dev/null", O_WRONLY);
            if (null_fd >= 0) {
                dup2(null_fd, 1);
                dup2(null_fd, 2);
            }
            std::string fd = std::to_string(fds[1]);
            std::string depth = std::string(screen) + "x24";
            // -noreset: no refusal while the server resets between runs.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", depth.c_str(), "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[16] = {0};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (n <= 0) return false;
        name = ":" + std::string(buf, static_cast<size_t>(n));
        while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
        return true;
    }

    ~private_display() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};
