#include "settings/progress_picture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "language/language.h"
#include "platform/console/console.h"
#include "platform/input/keys.h"
#include "platform/input/touch_wait.h"
#include "platform/surface/gfx.h"
#include "progress/progress.h"
#include "screen/draw_helpers.h"
#include "settings/progress_detail.h"
#include "speech/voice.h"
#include "speech/voice_words.h"
#include "state/program_state.h"

namespace {

int16_t at(int v) { return static_cast<int16_t>(v); }

constexpr int16_t HEADING = 14, TEXT = 15, KEY_LETTER = 11, PERCENT = 11, RIGHT_FILL = 10, QUESTION = 10;
constexpr int CHARACTER = 8;  // the bitmap font at size 1
constexpr int LEFT = 10;      // where the lines start, as on the help page

// Where things stand: one set for the 350-row screens (EGA, VGA, Hercules),
// one for the 200-row ones (CGA, MCGA).
struct picture_layout {
    int heading_y, percent_y, bar_top, bar_base, label_y, totals_y;
    int lower_heading_y, lower_first_y, lower_step, confusions_shown;
    int total_y, file_label_y, file_y, problem_y, keys_y, back_y;
};
constexpr picture_layout tall{4, 18, 30, 106, 110, 122, 140, 152, 10, 5, 212, 228, 238, 252, 270, 286};
// No room for a line of its own: the file's label and a problem go.
constexpr picture_layout short_screen{2, 11, 20, 53, 56, 66, 78, 88, 9, 4, 125, -1, 135, -1, 145, 155};

const picture_layout& layout() { return state.max_y < 300 ? short_screen : tall; }

// The two charts: numbers 0 to 9 on the left, sums 0 to 10 on the right.
struct chart {
    const char* title;
    int x, column;
    const tally* cells;
    int count;
};

void text(int x, int y, int16_t colour, const char* s) {
    gfx_set_color(colour);
    gfx_text_xy(at(state.x_shift + x), at(y), tr(s));
}

// A help-page line whose key letters stand out, as on the adult screen.
void line_with_keys(int y, const char* english, const char* keys) {
    const char* s = tr(english);
    text(LEFT, y, TEXT, s);
    for (const char* k = keys; *k; ++k) {
        const char needle[6] = {' ', ' ', *k, ' ', ' ', 0};
        const char* found = std::strstr(s, needle);
        if (!found) continue;
        const char letter[2] = {*k, 0};
        text(LEFT + CHARACTER * static_cast<int>(found - s + 2), y, KEY_LETTER, letter);
    }
}

// The columns a game never asks (no number 0; no sum of 0 or 10, but for
// a rare draw) are drawn only once one was asked.
bool column_shown(const chart& c, int i) {
    if (c.cells[i].asked > 0) return true;
    return i >= 1 && i <= 9;
}

void draw_chart(const chart& c) {
    const picture_layout& l = layout();
    long most = 0;
    long asked = 0, right = 0;
    int shown = 0;
    for (int i = 0; i < c.count; ++i) shown += column_shown(c, i) ? 1 : 0;
    // The columns shown share the chart's width.
    const int column = c.column * c.count / std::max(shown, 1);
    for (int i = 0; i < c.count; ++i) {
        most = std::max(most, c.cells[i].asked);
        asked += c.cells[i].asked;
        right += c.cells[i].right;
    }
    text(c.x, l.heading_y, HEADING, c.title);
    const int height = l.bar_base - l.bar_top;
    gfx_set_text_justify(1, 2);
    int place = 0;
    for (int i = 0; i < c.count; ++i) {
        if (!column_shown(c, i)) continue;
        const tally& t = c.cells[i];
        const int middle = state.x_shift + c.x + place * column + column / 2;
        ++place;
        char label[16];
        std::snprintf(label, sizeof label, "%d", i);
        gfx_set_color(TEXT);
        gfx_text_xy(at(middle), at(l.label_y), label);
        if (t.asked == 0) continue;
        // A full bar says all of it; the others say how much, without the
        // sign the title gives (three figures would run into the next
        // column's, and a sign makes them touch).
        if (t.right < t.asked) {
            std::string percent = percent_text(t);
            if (!percent.empty() && percent.back() == '%') percent.pop_back();
            gfx_set_color(PERCENT);
            gfx_text_xy(at(middle), at(l.percent_y), percent.c_str());
        }
        // Each bar as tall as the number was asked, filled as far as it was
        // answered right: on the two-colour screens too.
        const int top = l.bar_base - std::max(2, static_cast<int>(t.asked * height / most));
        const int filled = l.bar_base - static_cast<int>(t.right * (l.bar_base - top) / t.asked);
        if (t.right > 0) {
            gfx_set_fill(1, RIGHT_FILL);
            gfx_bar(at(middle - 7), at(filled), at(middle + 7), at(l.bar_base));
        }
        gfx_set_color(TEXT);
        gfx_rectangle(at(middle - 8), at(top), at(middle + 8), at(l.bar_base));
    }
    gfx_set_text_justify(0, 2);
    char totals[64];
    std::snprintf(totals, sizeof totals, tr("%ld ASKED, %ld RIGHT (%s)"), asked, right,
                  percent_text({asked, right}).c_str());
    text(c.x, l.totals_y, TEXT, totals);
}

const char* short_game_name(question_game g) {
    switch (g) {
    case question_game::find_the_number: return "Find";
    case question_game::easy_counting: return "Count";
    case question_game::addition: return "Add";
    case question_game::subtraction: return "Sub";
    }
    return "";
}

void draw_confusions(const progress_summary& s) {
    const picture_layout& l = layout();
    text(LEFT, l.lower_heading_y, HEADING, N_("MOST CONFUSED"));
    if (s.confused.empty()) text(LEFT, l.lower_first_y, TEXT, N_("None yet."));
    for (int i = 0; i < static_cast<int>(s.confused.size()) && i < l.confusions_shown; ++i) {
        const confusion& c = s.confused[static_cast<size_t>(i)];
        char line[64];
        std::snprintf(line, sizeof line, "%-5s asked %2d, pressed %d: %3ld time%s", short_game_name(c.game), c.asked,
                      c.pressed, c.times, c.times == 1 ? "" : "s");
        text(LEFT, l.lower_first_y + i * l.lower_step, TEXT, line);
    }
}

void draw_weeks(const progress_summary& s) {
    const picture_layout& l = layout();
    constexpr int x = 306;
    text(x, l.lower_heading_y, HEADING, N_("THIS WEEK AGAINST LAST WEEK"));
    const week_tally* weeks[2] = {&s.this_week, &s.last_week};
    const char* names[2] = {tr("This week"), tr("Last week")};
    for (int w = 0; w < 2; ++w) {
        char line[64];
        std::snprintf(line, sizeof line, "%s: %ld answer%s, %s right", names[w], weeks[w]->answers.asked,
                      weeks[w]->answers.asked == 1 ? "" : "s", percent_text(weeks[w]->answers).c_str());
        text(x, l.lower_first_y + 2 * w * l.lower_step, TEXT, line);
        std::snprintf(line, sizeof line, "           %s played", duration_text(weeks[w]->seconds_played).c_str());
        text(x, l.lower_first_y + (2 * w + 1) * l.lower_step, TEXT, line);
    }
}

// A path too long for the line keeps its end, where the file's name is.
std::string fitted(const std::string& s, int columns) {
    if (static_cast<int>(s.size()) <= columns) return s;
    return "..." + s.substr(s.size() - static_cast<size_t>(columns - 3));
}

int columns_from(int x) { return (state.max_x - 30 - state.x_shift - x) / CHARACTER; }

void draw_lower_lines(const progress_view& v) {
    const picture_layout& l = layout();
    const progress_summary& s = v.summary;
    char line[128];
    if (s.banging > 0)
        std::snprintf(line, sizeof line, tr("TIME PLAYED: %s   ANSWERS KEPT: %ld, %ld OF THEM BANGING"),
                      duration_text(s.seconds_played).c_str(), s.all.asked, s.banging);
    else
        std::snprintf(line, sizeof line, tr("TOTAL TIME PLAYED: %s   ANSWERS KEPT: %ld"),
                      duration_text(s.seconds_played).c_str(), s.all.asked);
    text(LEFT, l.total_y, HEADING, line);

    if (l.file_label_y >= 0) text(LEFT, l.file_label_y, TEXT, N_("The record, which a spreadsheet opens:"));
    if (l.problem_y < 0 && !v.problem.empty()) {
        text(LEFT, l.file_y, QUESTION, fitted("Not kept: " + v.problem, columns_from(LEFT)).c_str());
    } else {
        text(LEFT, l.file_y, KEY_LETTER, fitted(v.file, columns_from(LEFT)).c_str());
        if (l.problem_y >= 0 && !v.problem.empty())
            text(LEFT, l.problem_y, QUESTION, fitted("Not kept: " + v.problem, columns_from(LEFT)).c_str());
    }

    line_with_keys(l.keys_y,
                   v.recording_on ? N_("Recording is ON.   Press  O  to turn it off,  X  to ERASE THE RECORD.")
                                  : N_("Recording is OFF.  Press  O  to turn it on,  X  to ERASE THE RECORD."),
                   "OX");
    line_with_keys(l.back_y, "Press  D  for each number's time and weeks. Any other key goes back.", "D");
}

// Clears the key lines and asks; true for Y.
bool confirm_erase() {
    const picture_layout& l = layout();
    gfx_set_fill(1, 0);
    gfx_bar(0, at(l.keys_y), gfx_max_x(), gfx_max_y());
    text(LEFT, l.keys_y, QUESTION, N_("ERASE THE RECORD ? Y/N"));
    touch_wait_scope asking(touch_wait::yes_no);
    const int key = key_wait();
    if (key == 0) flush_keys();  // an extended key's scan code
    return key_upper(key) == 'Y';
}

}  // namespace

progress_view current_progress_view() {
    progress_view v;
    v.summary = summarize(progress_answers(), progress_now());
#ifdef __EMSCRIPTEN__
    // The page's files live in the browser: its button hands the record over.
    v.file = "The button DOWNLOAD THE RECORD on this page saves it.";
#else
    v.file = progress_file_path();
#endif
    v.recording_on = progress_recording();
    v.problem = progress_problem();
    return v;
}

void draw_progress_picture(const progress_view& v) {
    // The adult screen's title stands outside the page: the whole screen goes.
    gfx_set_viewport(0, 0, state.max_x, state.max_y, 1);
    gfx_clear_viewport();
    draw_activity_frame(N_("  PROGRESS IN THE QUESTION GAMES                   PRESS ANY KEY TO EXIT"), 0, 12, 1, 9, 10,
                        nullptr);
    if (state.graph_driver != GFX_CGA) gfx_set_background(4);
    draw_chart({N_("NUMBERS ASKED AND RIGHT"), 10, 28, v.summary.numbers, SUMMARY_NUMBERS});
    draw_chart({N_("SUMS ASKED AND RIGHT, BY RESULT"), 306, 27, v.summary.sums, SUMMARY_SUMS});
    draw_confusions(v.summary);
    draw_weeks(v.summary);
    draw_lower_lines(v);
}

void progress_screen() {
    touch_wait_scope reading(touch_wait::record);
    for (;;) {
        draw_progress_picture(current_progress_view());
        const int key = key_wait();
        const char upper = key_upper(key);
        if (upper == 'X') {
            if (confirm_erase()) {
                progress_erase_record();
                play_voice(voices::speech_drv);
            }
            continue;
        }
        if (upper == 'D') {
            progress_detail_screen();
            continue;
        }
        if (upper == 'O') {
            progress_toggle_recording();
            play_voice(voices::speech_drv);
            continue;
        }
        if (key == 0) flush_keys();  // an extended key's scan code
        return;
    }
}
