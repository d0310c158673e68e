// Writes the screen as a PNG through the palette in force.
#pragma once
#include "platform/surface/surface.h"

bool write_png(const char* path, const surface_view& view);

// The screen now as the next numbered picture in --shots (nothing without it).
void take_screen_shot();
