// What the record says of each number of each game, for a parent's
// spreadsheet: asked and right, the time a right answer takes, what it is
// mixed up with, and the last weeks one by one. Answers given while the
// child banged the keyboard are counted apart: they say nothing of what the
// child knows.
#pragma once
#include <cstddef>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "progress/answer_line.h"
#include "progress/progress_summary.h"

constexpr int REPORT_WEEKS = 4;
// A key this soon after the question was put came before it could be heard.
constexpr long BANGING_FAST_MS = 400;
// Wrong keys this quick, BANGING_ROW or more in a row, each at most
// BANGING_ROW_SECONDS after the one before, are keys hit, not answers.
constexpr long BANGING_QUICK_MS = 1000;
constexpr size_t BANGING_ROW = 3;
constexpr long BANGING_ROW_SECONDS = 30;

// For each answer (oldest first), whether it was given during banging.
std::vector<bool> during_banging(const std::vector<answer>& answers);

struct number_row {
    question_game game = question_game::find_the_number;
    int number = 0;                                   // the number asked, or a sum's result
    tally answers;                                    // banging left out
    long banging = 0;                                 // answers given during banging
    long median_right_ms = -1;                        // -1: never right
    std::vector<std::pair<int, long>> confused_with;  // digit pressed, times; most often first
    tally weeks[REPORT_WEEKS];                        // oldest first; the last is this week
};

struct number_report {
    std::time_t week_from[REPORT_WEEKS] = {};  // Mondays, oldest first
    std::vector<number_row> rows;              // by game, then number; only numbers asked
};

number_report report_numbers(const std::vector<answer>& answers, std::time_t now);

// One field of a CSV line as RFC 4180 has it: quoted when it holds a comma,
// a quote or a line end, its quotes doubled.
std::string csv_field(const std::string& text);
// The report as CSV: a header line, then a line a row, each ended by CRLF.
std::string report_csv(const number_report& report);
