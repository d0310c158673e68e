// Reading the PNG files the program writes, for tests that look at them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The pixels of a PNG file as 0xRRGGBB, row by row. False, with nothing set,
// when the file cannot be read as a PNG.
bool read_png_rgb(const std::string& path, int& width, int& height, std::vector<uint32_t>& rgb);
