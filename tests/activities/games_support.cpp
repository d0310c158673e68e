/*
 * Turns a key script and a list of draws into a program run, then reads that run's trace back as
 * voices and screenshot paths. The trace is scanned in order, so a voice or picture is placed by
 * the "voice ", "shot " and "key " lines around it. A path found this way goes to load_png, whose
 * picture is then probed by colour.
 */
#include "games_support.h"

#include <cstdio>
#include <memory>
#include <sstream>

#include "support/png_read.h"

// Division rounded up: draw_for(1, 10) is 32776 / 10 = 3277, and 3277 * 10 / 32767 gives 1 where
// 3276 still gives 0. A value equal to n gives 32767.
int draw_for(int value, int n) { return (value * 32767 + n - 1) / n; }

program_run run_game(const std::string& keys, const std::vector<int>& draws, std::vector<std::string> extra, bool shots,
                     double speed) {
    program_args args;
    args.keys = keys;
    args.shots = shots;
    args.extra = std::move(extra);
    args.extra.push_back("--seed");
    args.extra.push_back("7");
    args.extra.push_back("--speed");
    args.extra.push_back(std::to_string(speed));
    if (!draws.empty()) {
        std::ostringstream list;
        for (size_t i = 0; i < draws.size(); ++i) list << (i ? "," : "") << draws[i];
        args.extra.push_back("--draws");
        args.extra.push_back(list.str());
    }
    return run_program(args);
}

// The counter rises at each THANKYOU.voc, so voices before the first one count as choice 0 and are
// left out by default.
std::vector<std::string> game_voices(const program_run& run, int choice) {
    std::vector<std::string> out;
    int choices = 0;
    for (const std::string& line : trace_lines(run, "voice ")) {
        std::istringstream words(line.substr(6));
        std::string name;
        words >> name;
        if (name == "THANKYOU.voc")
            ++choices;
        else if (choices == choice)
            out.push_back(name);
    }
    return out;
}

int count_of(const std::vector<std::string>& voices, const std::string& name) {
    int n = 0;
    for (const std::string& v : voices) n += v == name;
    return n;
}

bool contains_run(const std::vector<std::string>& hay, const std::vector<std::string>& needle) {
    if (needle.size() > hay.size()) return false;
    // An empty needle matches at once, even in an empty hay.
    for (size_t i = 0; i + needle.size() <= hay.size(); ++i) {
        bool match = true;
        for (size_t j = 0; j < needle.size() && match; ++j) match = hay[i + j] == needle[j];
        if (match) return true;
    }
    return false;
}

int picture::count(uint32_t colour, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (x >= 0 && y >= 0 && x < width && y < height) n += at(x, y) == colour;
    return n;
}

picture load_png(const std::string& path) {
    picture pic;
    read_png_rgb(path, pic.width, pic.height, pic.rgb);
    return pic;
}

namespace {
std::string shot_path(const program_run& run, const std::string& line) {
    // Drops the five characters of "shot "; a name that already holds a slash is used as it
    // stands.
    std::string name = line.substr(5);
    if (name.find('/') == std::string::npos) name = run.shots_dir + "/" + name;
    return name;
}
}  // namespace

std::string shot_before_key(const program_run& run, size_t n) {
    std::string last;
    size_t keys = 0;
    for (const std::string& line : run.trace) {
        if (line.compare(0, 5, "shot ") == 0)
            last = shot_path(run, line);
        else if (line.compare(0, 4, "key ") == 0 && keys++ == n)
            return last;
    }
    return {};
}

std::string shot_before_last_key(const program_run& run) {
    std::string last, answer;
    for (const std::string& line : run.trace) {
        if (line.compare(0, 5, "shot ") == 0)
            last = shot_path(run, line);
        else if (line.compare(0, 4, "key ") == 0)
            answer = last;
    }
    return answer;
}

uint32_t ega(int index) {
    static const uint32_t colours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                         0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                         0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    return colours[index & 15];
}
