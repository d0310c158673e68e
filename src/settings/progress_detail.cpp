/*
 * Shows one question game's numbers as a table and lets the keys 4 to 7 change the game.
 * progress_detail_screen makes the report once and draws from it again after each choice, so the
 * figures stay the same while the page is open. draw_progress_detail picks its rows by game, lines
 * them up by fixed printf widths, and takes its heights from the layout for the screen.
 */
#include "settings/progress_detail.h"

#include <cstdio>
#include <string>

#include "platform/console/console.h"
#include "platform/input/keys.h"
#include "platform/surface/gfx.h"
#include "progress/progress.h"
#include "screen/draw_helpers.h"
#include "state/program_state.h"

namespace {

constexpr int16_t HEADING = 14, TEXT = 15, KEY_LETTER = 11, HARD = 14;
constexpr int CHARACTER = 8;
constexpr int LEFT = 10;
constexpr int FIRST_GAME_KEY = '4';
// Below this share right a number's line stands out.
constexpr long HARD_PERCENT = 80;

// Heights in pixels. banging_y also bounds the table, so moving it or changing row_step alters how
// many rows fit.
struct detail_layout {
    int heading_y, weeks_y, columns_y, first_row_y, row_step, banging_y, keys_y;
};
constexpr detail_layout tall{4, 22, 34, 48, 14, 254, 280};
constexpr detail_layout short_screen{2, 12, 21, 31, 9, 134, 146};

const detail_layout& layout() { return state.max_y < 300 ? short_screen : tall; }

void text(int x, int y, int16_t colour, const std::string& s) {
    gfx_set_color(colour);
    gfx_text_xy(static_cast<int16_t>(state.x_shift + x), static_cast<int16_t>(y), s.c_str());
}

// A negative time means there is none to show. Tenths are cut, not rounded: 3478 ms gives 3 and
// 478 / 100 = 4, so "3.4 s".
std::string seconds_text(long ms) {
    if (ms < 0) return "-";
    char t[48];
    std::snprintf(t, sizeof t, "%ld.%ld s", ms / 1000, ms % 1000 / 100);
    return t;
}

std::string week_cell(const tally& t) {
    if (t.asked == 0) return "-";
    return std::to_string(t.right) + "/" + std::to_string(t.asked);
}

const char* heading_of(question_game g) {
    switch (g) {
    case question_game::find_the_number: return "FIND THE NUMBER (4)";
    case question_game::easy_counting: return "EASY COUNTING (5)";
    case question_game::addition: return "ADDITION (6), BY RESULT";
    case question_game::subtraction: return "SUBTRACTION (7), BY RESULT";
    }
    return "";
}

bool is_sum(question_game g) { return g == question_game::addition || g == question_game::subtraction; }

}  // namespace

void draw_progress_detail(const number_report& report, question_game game) {
    const detail_layout& l = layout();
    gfx_set_viewport(0, 0, state.max_x, state.max_y, 1);
    gfx_clear_viewport();
    draw_activity_frame("  EACH NUMBER: RIGHT, TIME AND WEEKS               PRESS ANY KEY TO EXIT", 0, 12, 1, 9, 10,
                        nullptr);
    if (state.graph_driver != GFX_CGA) gfx_set_background(4);
    gfx_set_text_justify(0, 2);
    gfx_set_text_style(0, 0, 1);
    text(LEFT, l.heading_y, HEADING, heading_of(game));
    text(LEFT + 30 * CHARACTER, l.heading_y, TEXT,
         "THE LAST FOUR WEEKS, FROM " + format_when(report.week_from[0]).substr(0, 10));

    char line[256];
    std::string dates;
    for (int w = 0; w < REPORT_WEEKS; ++w) {
        // Takes five characters from position 5 of the date; substr throws if the text is shorter
        // than that. The width of 8 matches the week cells below, which keeps each date over its
        // week.
        std::snprintf(line, sizeof line, "%8s", format_when(report.week_from[w]).substr(5, 5).c_str());
        dates += line;
    }
    text(LEFT, l.weeks_y, TEXT, "                     RIGHT/ASKED, WEEK FROM MONDAY");
    std::snprintf(line, sizeof line, "%-6s %6s %8s   %s", is_sum(game) ? "RESULT" : "NUMBER", "RIGHT", "TIME",
                  dates.c_str());
    text(LEFT, l.columns_y, HEADING, line);

    int y = l.first_row_y;
    long banging = 0;
    bool any = false;
    for (const number_row& r : report.rows) {
        if (r.game != game) continue;
        // Added before the test for no answers, so a number that met only banging still counts in
        // the footer though it gets no row.
        banging += r.banging;
        if (r.answers.asked == 0) continue;
        any = true;
        std::string weeks;
        for (const tally& t : r.weeks) {
            std::snprintf(line, sizeof line, "%8s", week_cell(t).c_str());
            weeks += line;
        }
        std::snprintf(line, sizeof line, "%6d %6s %8s   %s", r.number, percent_text(r.answers).c_str(),
                      seconds_text(r.median_right_ms).c_str(), weeks.c_str());
        // Multiplied out to avoid integer division: 4 right of 5 is 400 < 400, not hard; 3 of 4 is
        // 300 < 320, hard.
        const bool hard = r.answers.right * 100 < HARD_PERCENT * r.answers.asked;
        text(LEFT, y, hard ? HARD : TEXT, line);
        y += l.row_step;
        // On the short screen the eleventh row leaves y at 31 + 11 * 9 = 130, past 134 - 9 = 125,
        // so no twelfth runs into the footer.
        if (y > l.banging_y - l.row_step) break;  // the rare 10 and 11 past the page
    }
    if (!any) text(LEFT, l.first_row_y, TEXT, "Nothing asked yet.");
    std::snprintf(line, sizeof line, "TIME: the median time to a right answer.  Banging: %ld answer%s, not counted.",
                  banging, banging == 1 ? "" : "s");
    text(LEFT, l.banging_y, TEXT, line);
    text(LEFT, l.keys_y, TEXT, "Press  4  5  6  7  for a game. Any other key goes back.");
    // Overprints the digits of the line just drawn: the 4 is at character 7, each next one three
    // further on.
    for (int g = 0; g < QUESTION_GAMES; ++g)
        text(LEFT + CHARACTER * (7 + 3 * g), l.keys_y, KEY_LETTER,
             std::string(1, static_cast<char>(FIRST_GAME_KEY + g)));
}

void progress_detail_screen() {
    const number_report report = report_numbers(progress_answers(), progress_now());
    question_game game = question_game::find_the_number;
    for (;;) {
        draw_progress_detail(report, game);
        const int key = key_wait();
        if (key >= FIRST_GAME_KEY && key < FIRST_GAME_KEY + QUESTION_GAMES) {
            game = static_cast<question_game>(key - FIRST_GAME_KEY);
            continue;
        }
        // Left waiting, it would reach the picture's key_wait as a key of its own.
        if (key == 0) flush_keys();  // an extended key's scan code
        return;
    }
}
