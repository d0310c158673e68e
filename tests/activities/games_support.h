// Helpers for the question games' end-to-end tests: random draws that give a
// chosen value, the voices a run spoke, and pixels of its screenshots.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/run_program.h"

// The smallest draw r with r * n / 32767 == value (value 0..n).
int draw_for(int value, int n);

// A run of the program with the given keys and served random draws. Drawing
// runs at speed times the period pace (delays and voices keep their length),
// so that no script key arrives during a long drawing by the patience rule;
// tests that want keys to arrive during an endless animation pass 1.
program_run run_game(const std::string& keys, const std::vector<int>& draws, std::vector<std::string> extra = {},
                     bool shots = false, double speed = 20);

// The names of the voices played after the n-th menu choice (1-based; each
// choice says "THANKYOU.voc") and before the next one.
std::vector<std::string> game_voices(const program_run& run, int choice = 1);

// How often name occurs in voices.
int count_of(const std::vector<std::string>& voices, const std::string& name);

// True when needle occurs in hay as a contiguous run.
bool contains_run(const std::vector<std::string>& hay, const std::vector<std::string>& needle);

// A screenshot as 0xRRGGBB pixels.
struct picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
    // Pixels of colour within the rectangle, corners included.
    int count(uint32_t colour, int left, int top, int right, int bottom) const;
};
picture load_png(const std::string& path);

// The screenshot taken while the program waited for the n-th key it read
// (0-based, counting every key_wait of the run).
std::string shot_before_key(const program_run& run, size_t n);
// The screenshot taken while the program waited for the last key it read.
std::string shot_before_last_key(const program_run& run);

// The standard sixteen colours.
uint32_t ega(int index);
