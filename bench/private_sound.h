// A private PulseAudio server for the benchmarks that listen to the program.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

// A sound server of our own with one null sink, on a socket in dir. Like a
// desktop's, it suspends the sink a few seconds after its last stream ends.
struct private_sound {
    pid_t pid = -1;
    std::string dir, socket;

    bool start() {
        char pattern[] = "/tmp/voxamelo-sound-XXXXXX";
        if (!mkdtemp(pattern)) return false;
        dir = pattern;
        socket = dir + "/native";
        {
            std::ofstream cfg(dir + "/server.pa");
            cfg << "load-module module-null-sink sink_name=bench_sink rate=48000 channels=2\n"
                << "set-default-sink bench_sink\n"
                << "load-module module-suspend-on-idle\n"
                << "load-module module-native-protocol-unix socket=" << socket << " auth-anonymous=1\n";
        }
        pid = fork();
        if (pid == 0) {
            setenv("HOME", dir.c_str(), 1);
            setenv("PULSE_RUNTIME_PATH", dir.c_str(), 1);
            setenv("PULSE_STATE_PATH", dir.c_str(), 1);
            int null_fd = open("/dev/null", O_WRONLY);
            if (null_fd >= 0) {
                dup2(null_fd, 1);
                dup2(null_fd, 2);
            }
            std::string cfg = dir + "/server.pa";
            execlp("pulseaudio", "pulseaudio", "-n", "-F", cfg.c_str(), "--daemonize=no", "--exit-idle-time=-1",
                   "--use-pid-file=no", "--system=false", static_cast<char*>(nullptr));
            _exit(127);
        }
        struct stat st {};
        for (int i = 0; i < 100; ++i) {
            if (stat(socket.c_str(), &st) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    ~private_sound() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (!dir.empty() && std::system(("rm -rf '" + dir + "'").c_str()) != 0) {
        }
    }
};
