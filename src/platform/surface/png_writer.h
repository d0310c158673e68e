// Writes the screen as a PNG through the palette in force.
#pragma once
#include "platform/surface/surface.h"

bool write_png(const char* path, const surface_view& view);
