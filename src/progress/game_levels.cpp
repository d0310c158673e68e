/*
 * Holds the levels of the question games in memory and mirrors them in a small text file. Reading
 * happens on first use and again when the data directory option changes; setting a level changes
 * the copy in memory and then rewrites the whole file. An edit made to the file from outside is
 * therefore not seen while the directory stays the same.
 */
#include "progress/game_levels.h"

#include <fstream>
#include <sstream>

#include "platform/run/options.h"
#include "progress/progress_file.h"

namespace {

std::string g_dir;
bool g_read = false;
game_levels g_levels;

}  // namespace

std::string format_game_levels(const game_levels& levels) {
    std::string out;
    for (int g = 0; g < QUESTION_GAMES; ++g)
        if (levels.highest[g] != LEVEL_ALL)
            out +=
                std::string(game_name(static_cast<question_game>(g))) + " " + std::to_string(levels.highest[g]) + "\n";
    return out;
}

// Starts from no level for any game, so missing or refused lines leave the game's own range. If a
// game has two good lines, the later one holds.
game_levels parse_game_levels(const std::string& text) {
    game_levels levels;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Game names contain spaces, so the last space is the one before the level. In "find the
        // number 5" it is at 15 and the length is 17, which leaves exactly one digit.
        const size_t space = line.rfind(' ');
        if (space == std::string::npos || space + 2 != line.size()) continue;
        const char digit = line[space + 1];
        if (digit < '0' + LEVEL_LOWEST || digit > '0' + LEVEL_HIGHEST) continue;
        for (int g = 0; g < QUESTION_GAMES; ++g)
            if (line.compare(0, space, game_name(static_cast<question_game>(g))) == 0 &&
                space == std::string(game_name(static_cast<question_game>(g))).size())
                levels.highest[g] = digit - '0';
    }
    return levels;
}

const game_levels& levels_now() {
    if (!g_read || g_dir != options().data_dir) {
        g_dir = options().data_dir;
        g_read = true;
        std::ifstream in(progress_path(g_dir, GAME_LEVELS_FILE), std::ios::binary);
        std::string text;
        if (in) {
            char buffer[4096];
            in.read(buffer, sizeof buffer);  // a few lines: more is no file of ours
            text.assign(buffer, static_cast<size_t>(in.gcount()));
        }
        g_levels = parse_game_levels(text);
    }
    return g_levels;
}

bool set_game_level(question_game game, int highest, std::string* problem) {
    // Loads the current directory's levels first; without this the rewrite below would lose the
    // lines of the other games.
    levels_now();
    // The level is stored unchecked, so the caller must keep to the allowed values: the reader
    // skips a line with any other number.
    g_levels.highest[static_cast<int>(game)] = highest;
    return replace_file(progress_path(g_dir, GAME_LEVELS_FILE), format_game_levels(g_levels), problem);
}
