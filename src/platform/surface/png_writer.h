// Writes the screen as a PNG through the palette in force.
#pragma once
#include <string>

#include "platform/surface/surface.h"

// False when it cannot (errno says why), or when the file cannot be opened
// without waiting (problem says why: see guard/output_file.h).
bool write_png(const char* path, const surface_view& view, std::string* problem = nullptr);
