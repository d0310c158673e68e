/*
 * Turns the list of recorded answers into totals, and those totals into a plain text report.
 * summarize walks the answers once, oldest first, filling the tallies, the two weeks and a map of
 * wrong digits, which it then sorts and cuts to the most frequent. Order matters there, because
 * play time comes from the gap between neighbouring answers. summary_text only formats a finished
 * summary, through the small text helpers, and reads no answers itself. No state is kept between
 * calls.
 */
#include "progress/progress_summary.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <utility>

#include "progress/number_report.h"

namespace {

bool is_sum(question_game game) { return game == question_game::addition || game == question_game::subtraction; }

void count(tally& t, bool right) {
    ++t.asked;
    if (right) ++t.right;
}

// Relies on format_when putting the date in its first ten characters.
std::string day_text(std::time_t when) { return format_when(when).substr(0, 10); }

std::string answers_line(const tally& t) {
    char text[96];
    std::snprintf(text, sizeof text, "%ld answer%s, %ld right (%s)", t.asked, t.asked == 1 ? "" : "s", t.right,
                  percent_text(t).c_str());
    return text;
}

// One row of the table of numbers: a label and a column a value.
template <class Cell>
std::string table_row(const char* label, int columns, Cell cell) {
    // Cells are six wide after a ten-character label, so the eleven sums columns make a row of 76,
    // inside the 80 columns promised.
    char text[16];
    std::snprintf(text, sizeof text, "  %-8s", label);
    std::string row = text;
    for (int i = 0; i < columns; ++i) {
        std::snprintf(text, sizeof text, "%6s", cell(i).c_str());
        row += text;
    }
    return row + "\n";
}

// cells must hold at least columns entries; the index doubles as the heading, since cell i counts
// the answers whose expected number is i.
std::string table(const char* head, const tally* cells, int columns) {
    std::string out = table_row(head, columns, [](int i) { return std::to_string(i); });
    out += table_row("asked", columns, [cells](int i) { return std::to_string(cells[i].asked); });
    out += table_row("right", columns, [cells](int i) { return std::to_string(cells[i].right); });
    out += table_row("right %", columns, [cells](int i) { return percent_text(cells[i]); });
    return out;
}

}  // namespace

std::time_t week_start(std::time_t now) {
    std::tm t{};
    localtime_r(&now, &t);
    // tm_wday counts from Sunday as 0, so Sunday goes back 6 days, Monday 0 and Wednesday 2. A day
    // of the month that falls to zero or below is normalised by mktime.
    t.tm_mday -= (t.tm_wday + 6) % 7;  // back to Monday
    t.tm_hour = t.tm_min = t.tm_sec = 0;
    // Lets mktime work out whether summer time held on that Monday, which may differ from now.
    t.tm_isdst = -1;
    return mktime(&t);
}

progress_summary summarize(const std::vector<answer>& answers, std::time_t now) {
    progress_summary s;
    const std::time_t this_week = week_start(now);
    std::tm t{};
    localtime_r(&this_week, &t);
    // Steps back by calendar days, not 604800 seconds, so a week with a clock change still starts
    // at midnight.
    t.tm_mday -= 7;
    t.tm_isdst = -1;
    const std::time_t last_week = mktime(&t);

    // By number asked, digit pressed, then game: the smaller numbers first.
    std::map<std::tuple<int, int, int>, long> wrong_digits;
    // One flag per answer in the same order, so index must advance on every pass of the loop.
    const std::vector<bool> banging = during_banging(answers);
    size_t index = 0;
    long long ms_played = 0, ms_this_week = 0, ms_last_week = 0;
    const answer* previous = nullptr;
    for (const answer& a : answers) {
        count(s.all, a.right);
        const bool banged = banging[index++];
        if (banged) ++s.banging;
        if (!banged) count(s.games[static_cast<int>(a.game)], a.right);
        // Stays null for a number outside the table: a sum of 11 has no cell, but still counts in
        // its game and its week.
        tally* cell = nullptr;
        if (is_sum(a.game) && a.expected >= 0 && a.expected < SUMMARY_SUMS) cell = &s.sums[a.expected];
        if (!is_sum(a.game) && a.expected >= 0 && a.expected < SUMMARY_NUMBERS) cell = &s.numbers[a.expected];
        if (cell != nullptr && !banged) count(*cell, a.right);
        if (!banged && !a.right && a.pressed >= '0' && a.pressed <= '9')
            ++wrong_digits[{a.expected, a.pressed - '0', static_cast<int>(a.game)}];

        // The play between two answers of one sitting, or the thinking
        // before the first answer of one.
        const long gap = previous != nullptr ? static_cast<long>(a.when - previous->when) : -1;
        // Two answers in the same game 12 seconds apart add 12000 ms. After 301 seconds, a change
        // of game or a clock set back, the answer's own milliseconds are used instead.
        const long long ms = previous != nullptr && previous->game == a.game && gap >= 0 && gap <= SITTING_GAP_SECONDS
                                 ? gap * 1000LL
                                 : static_cast<long long>(a.milliseconds);
        ms_played += ms;
        if (a.when >= this_week) {  // also what a clock set back left ahead of now
            if (!banged) count(s.this_week.answers, a.right);
            ms_this_week += ms;
        } else if (a.when >= last_week && a.when < this_week) {
            if (!banged) count(s.last_week.answers, a.right);
            ms_last_week += ms;
        }
        // Zero means no answer seen yet. Both ends are compared, not taken from the list's ends,
        // as times can run backwards.
        if (s.first == 0 || a.when < s.first) s.first = a.when;
        if (a.when > s.last) s.last = a.when;
        previous = &a;
    }
    // Divided only after summing, so two answers of 600 ms make 1 second, not 0.
    s.seconds_played = static_cast<long>(ms_played / 1000);
    s.this_week.seconds_played = static_cast<long>(ms_this_week / 1000);
    s.last_week.seconds_played = static_cast<long>(ms_last_week / 1000);

    for (const auto& [key, times] : wrong_digits)
        s.confused.push_back({static_cast<question_game>(std::get<2>(key)), std::get<0>(key), std::get<1>(key), times});
    // Most often first; among equals the smaller numbers, so the order is fixed.
    std::stable_sort(s.confused.begin(), s.confused.end(),
                     [](const confusion& x, const confusion& y) { return x.times > y.times; });
    if (s.confused.size() > SUMMARY_CONFUSIONS) s.confused.resize(SUMMARY_CONFUSIONS);
    return s;
}

// Rounds down to the unit shown: 119 gives "1 min", and 3900 gives "1 h 05 min". Negative input
// reads "0 s".
std::string duration_text(long seconds) {
    char text[48];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%ld h %02ld min", seconds / 3600, seconds % 3600 / 60);
    else if (seconds >= 60)
        std::snprintf(text, sizeof text, "%ld min", seconds / 60);
    else
        std::snprintf(text, sizeof text, "%ld s", seconds < 0 ? 0 : seconds);
    return text;
}

std::string percent_text(const tally& t) {
    if (t.asked <= 0) return "-";
    // Adding half the divisor rounds to the nearest percent in whole numbers: 2 of 3 is 403 / 6,
    // so 67%.
    return std::to_string((t.right * 200 + t.asked) / (t.asked * 2)) + "%";
}

std::string summary_text(const progress_summary& s, const std::string& file, bool recording_on) {
    std::string out = "VOXAMELO for NUMBERS: the answers of the question games\n";
    out += "Kept in " + file + (recording_on ? " (recording on)\n" : " (recording off)\n");
    // Returns before first and last are used, as both are still 0 when there are no answers.
    if (s.all.asked == 0) return out + "No answers recorded yet.\n";
    out += answers_line(s.all) + " from " + day_text(s.first) + " to " + day_text(s.last) + "\n";
    out += "Time played: " + duration_text(s.seconds_played) + "\n\n";

    out += "Numbers asked (find the number, easy counting)\n";
    out += table("number", s.numbers, SUMMARY_NUMBERS) + "\n";
    out += "Sums asked (addition, subtraction), by their result\n";
    out += table("result", s.sums, SUMMARY_SUMS) + "\n";

    out += "By game\n";
    // g is both index and enum value, so the games must be numbered from 0 without holes.
    for (int g = 0; g < QUESTION_GAMES; ++g) {
        char line[96];
        std::snprintf(line, sizeof line, "  %-16s %s\n", game_name(static_cast<question_game>(g)),
                      answers_line(s.games[g]).c_str());
        out += line;
    }
    if (s.banging > 0)
        out += "\nWhile the keys were banged: " + std::to_string(s.banging) +
               (s.banging == 1 ? " answer, counted" : " answers, counted") + " in no number or week\n";
    out += "\nMost often confused\n";
    if (s.confused.empty()) out += "  nothing yet\n";
    for (const confusion& c : s.confused) {
        char line[112];
        std::snprintf(line, sizeof line, "  %s: asked %d, pressed %d: %ld time%s\n", game_name(c.game), c.asked,
                      c.pressed, c.times, c.times == 1 ? "" : "s");
        out += line;
    }
    out += "\n";
    const week_tally* weeks[2] = {&s.this_week, &s.last_week};
    const char* names[2] = {"This week", "Last week"};
    for (int w = 0; w < 2; ++w)
        out += std::string(names[w]) + ": " + answers_line(weeks[w]->answers) + ", " +
               duration_text(weeks[w]->seconds_played) + " played\n";
    return out;
}
