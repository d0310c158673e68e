// Runs a speech or reward routine in a child process with the headless
// platform and the display opened as the program opens them, so each case
// starts with fresh random draws, an empty key queue and its own trace.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct reward_setup {
    std::string adapter = "vga";
    std::vector<int> draws;   // served first; a tail of distinct values follows
    bool count_draws = true;  // false: no tail, the generator (seeded) follows the draws
    int voice_on = 1;
    // A key pushed into the queue right after the given drawing operation
    // (counted from 1 over every operation the surface charges).
    struct key_at {
        long after_op;
        int code;
        int scan;
    };
    std::vector<key_at> keys;
    std::vector<int> keys_before;  // queued before the routine starts
    long shot_after_op = 0;        // keep the screen as it was after that operation
    std::string png_dir;           // where to write PNGs of the kept and final screens
    bool record_op_times = false;  // note the clock as each drawing operation ends
};

// Colour indices of the whole screen.
struct frame {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return -1;
        return pixels[static_cast<size_t>(y) * width + x];
    }
};

struct reward_result {
    bool ok = false;       // the child ran to its end
    int draws_used = -1;   // random15 calls made by the routine
    long drawing_ops = 0;  // operations the surface charged
    int keys_left = 0;     // keys still queued afterwards
    int activity_key = -1;
    double elapsed_ms = 0;           // virtual time the routine took (drawing is free)
    std::vector<std::string> trace;  // without time stamps
    std::vector<double> times;
    std::vector<double> op_times;               // clock at each operation's end, before its own cost
    std::map<std::string, std::string> values;  // what the routine wrote
    frame kept;                                 // the screen after shot_after_op
    frame final_screen;                         // the screen as the routine left it
    unsigned background_rgb = 0;                // what colour 0 shows as at the end
};

using reward_body = std::function<void(std::map<std::string, std::string>& values)>;

reward_result run_reward(const reward_setup& setup, const reward_body& body);

// The smallest draw r with r * n / 32767 == value.
int draw_giving(int value, int n);

// Trace lines that start with prefix.
std::vector<std::string> lines_starting(const reward_result& run, const std::string& prefix);
