#pragma once
#include <span>

#include "spine/activity_table.h"

// The program: start-up, the main loop over the menu of activities and
// shut-down. Returns the exit status.
int voxamelo_main(std::span<const activity> activities = program_activities);
