/*
 * Two reward shows, and the step that moves kaleidoscope's walking point.
 */
#pragma once
#include <cstdint>

void reward_way_to_go();
void kaleidoscope();
void pattern_step(int16_t walk_pattern, uint16_t& walk_u, uint16_t& walk_v);
