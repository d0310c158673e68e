// The command line, parsed once at start.
#pragma once
#include <string>
#include <vector>

struct run_options {
    bool headless = false;
    bool window = false;          // a window instead of full screen
    int monitor = 0;              // 0 white, 1 amber, 2 green
    std::string adapter = "vga";  // NAME[:MODE]
    bool no_sound = false;
    bool no_mouse = false;
    double speed = 1.0;
    std::string data_dir;         // empty: the current directory
    std::string keys;             // the key script
    bool have_seed = false;
    unsigned seed = 0;
    std::vector<int> draws;       // served by the first random15 calls
    std::string trace_file;
    std::string shots_dir;
};

const run_options& options();

// Where the voice files are looked up, in order: the data directory, then the
// installed (or, in a build tree, the source tree's) voice pack.
std::vector<std::string> voice_search_dirs();
