// L's line on the adult control page: the level of each question game (the
// highest number it asks), and the two keys that set one.
#pragma once
#include <cstdint>
#include <string>

#include "progress/game_levels.h"

// The row it stands on, free between the help's lines, right of practice's.
constexpr int16_t LEVEL_LINE_Y = 220;
constexpr char LEVEL_KEY = 'V';  // L is the language's

// "AS THE GAMES ARE." with no level set, else each game's: "4:1-5 5:ALL
// 6:TO5 7:ALL" (the menu's numbers).
std::string levels_text(const game_levels& levels);

void draw_level_line(int16_t x);
// L pressed: asks for the game and its highest number at y, keeps them, and
// shows the new line, or why it could not be kept.
void ask_level(int16_t x, int16_t y);
