#pragma once
#include <span>

struct activity;

// The program: start-up, the main menu of these activities and shut-down.
// Returns the exit status.
int voxamelo_main(std::span<const activity> activities);
