// Runs the built program headless with a key script and collects what it did.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct program_run {
    int exit_status = -1;
    std::string stdout_text;
    std::string stderr_text;         // unless capture_stderr is turned off
    std::vector<std::string> trace;  // trace lines without their time stamps
    std::vector<long> times;         // the time stamp of each trace line
    std::string shots_dir;           // where --shots wrote, when asked
    std::string data_dir;
};

struct program_args {
    std::string keys;                // the key script
    std::vector<std::string> extra;  // further options, e.g. {"--adapter", "cga"}
    std::string data_dir;            // empty: a fresh temporary directory
    bool shots = false;
    bool sound = false;          // false: --no-sound
    bool unprivileged = false;   // started as root: run as nobody, so that permissions bind
    bool capture_stderr = true;  // else standard error stays the test's
    // Set for the program (LANGUAGE, LC_ALL, LC_MESSAGES and LANG are unset
    // first, so that a run is English unless told otherwise).
    std::vector<std::pair<std::string, std::string>> environment;
};

program_run run_program(const program_args& args);

// The trace lines that start with prefix (e.g. "voice "), in order.
std::vector<std::string> trace_lines(const program_run& run, const std::string& prefix);

std::string make_temp_dir();
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);
