// The level a parent sets for each question game: the highest number it
// asks (find the number, easy counting) or the highest result of its sums
// (addition, subtraction). Kept in game.levels in the data directory, a line
// a game: "find the number 5". A game with no line asks as it always did.
#pragma once
#include <string>

#include "progress/answer_line.h"

constexpr const char* GAME_LEVELS_FILE = "game.levels";
// No level: the game's own range.
constexpr int LEVEL_ALL = 0;
// The lowest level: two numbers, so that no question need repeat the last.
constexpr int LEVEL_LOWEST = 2;
constexpr int LEVEL_HIGHEST = 9;

struct game_levels {
    int highest[QUESTION_GAMES] = {LEVEL_ALL, LEVEL_ALL, LEVEL_ALL, LEVEL_ALL};
    bool operator==(const game_levels&) const = default;
};

// The file as text, and back: a line "NAME N" for each game with a level;
// lines that are no such line are passed over.
std::string format_game_levels(const game_levels& levels);
game_levels parse_game_levels(const std::string& text);

// The levels of the run's data directory (read once, again after a change).
const game_levels& levels_now();
// Sets one game's level (LEVEL_ALL or LEVEL_LOWEST to LEVEL_HIGHEST) and
// keeps it. False (and *problem says why) when it could not be kept; it
// holds for this run all the same.
bool set_game_level(question_game game, int highest, std::string* problem);
