/*
 * Shows the levels in force and sets one through two single-key questions, the game and then its
 * highest number. ask_level uses one row for both prompts and the outcome, clearing it each time;
 * a key outside the choices ends it with nothing set. A valid pair goes to set_game_level, and the
 * line is then redrawn from levels_now.
 */
#include "settings/level_line.h"

#include "platform/console/console.h"
#include "platform/input/keys.h"
#include "platform/surface/gfx.h"
#include "settings/key_line.h"
#include "settings/practice_line.h"
#include "speech/voice.h"
#include "speech/voice_words.h"

namespace {

constexpr const char* level_line = "Press  V  for LEVELS: ";
// Seven characters precede the V, 7 * 8 = 56; a change to the words before it must change this
// too.
constexpr int16_t KEY_LETTER_OFFSET = 56;  // "Press  V"
constexpr int16_t CHARACTER_SIZE = 8;
constexpr int FIRST_GAME_KEY = '4';  // the menu's key of find the number
constexpr int SAVED_SHOWN_MS = 1500;

void clear_row(int16_t y) {
    gfx_set_fill(1, 0);
    gfx_bar(0, y, gfx_max_x(), static_cast<int16_t>(y + CHARACTER_SIZE - 1));
}

void say_at(int16_t x, int16_t y, const std::string& text) {
    clear_row(y);
    gfx_set_color(10);
    gfx_text_xy(x, y, text.c_str());
}

}  // namespace

std::string levels_text(const game_levels& levels) {
    if (levels == game_levels{}) return "AS THE GAMES ARE.";
    std::string out;
    for (int g = 0; g < QUESTION_GAMES; ++g) {
        if (g > 0) out += " ";
        // The labels run on from '4' in the order of question_game: entry 2 is '4' + 2, written as
        // 6:.
        out += std::string(1, static_cast<char>(FIRST_GAME_KEY + g)) + ":";
        const int highest = levels.highest[g];
        if (highest == LEVEL_ALL)
            out += "ALL";
        else if (g == static_cast<int>(question_game::addition))
            out += "TO" + std::to_string(highest);
        else
            out += "1-" + std::to_string(highest);
    }
    return out;
}

void draw_level_line(int16_t page_x) {
    // Right of practice's line, which shares the row.
    const auto x = static_cast<int16_t>(page_x + PRACTICE_LINE_COLUMNS * CHARACTER_SIZE);
    gfx_set_fill(1, 0);
    gfx_bar(x, LEVEL_LINE_Y, gfx_max_x(), static_cast<int16_t>(LEVEL_LINE_Y + CHARACTER_SIZE - 1));
    draw_key_line(x, LEVEL_LINE_Y, level_line, KEY_LETTER_OFFSET, "V", levels_text(levels_now()).c_str());
}

void ask_level(int16_t x, int16_t y) {
    say_at(x, y, "  LEVEL OF GAME 4, 5, 6 OR 7 (ITS MENU NUMBER): ");
    const int game_key = key_wait();
    if (game_key < FIRST_GAME_KEY || game_key >= FIRST_GAME_KEY + QUESTION_GAMES) {
        flush_keys();  // and the scan code of an extended key
        clear_row(y);
        return;
    }
    const auto game = static_cast<question_game>(game_key - FIRST_GAME_KEY);
    say_at(x, y,
           game == question_game::addition ? "  SUMS UP TO, 2 TO 9 (0: AS THE GAME IS): "
                                           : "  HIGHEST NUMBER, 2 TO 9 (0: AS THE GAME IS): ");
    const int number_key = key_wait();
    // Stays -1 for a key that is no choice, so LEVEL_ALL must not be negative, or 0 would count as
    // a cancel. The key '7' gives 7.
    int highest = -1;
    if (number_key == '0') highest = LEVEL_ALL;
    if (number_key >= '0' + LEVEL_LOWEST && number_key <= '0' + LEVEL_HIGHEST) highest = number_key - '0';
    if (highest < 0) {
        flush_keys();
        clear_row(y);
        return;
    }
    std::string problem;
    const bool kept = set_game_level(game, highest, &problem);
    // Redrawn whether kept or not, because a level that could not be written still holds for this
    // run.
    draw_level_line(x);
    if (!kept) {
        console_report(("cannot write " + problem).c_str());
        say_at(x, y, "  Can not write game.levels: the level holds for this run.");
    } else {
        say_at(x, y, "  The level is SAVED.");
    }
    play_voice(voices::speech_drv);
    delay_ms(SAVED_SHOWN_MS);
}
