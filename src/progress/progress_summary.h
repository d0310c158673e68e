// What the record says, for a parent: per number and per sum how often it
// was asked and answered right, the numbers most often confused, this week
// against last week, and the time played.
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "progress/answer_line.h"

struct tally {
    long asked = 0;
    long right = 0;
};

struct confusion {
    question_game game = question_game::find_the_number;  // each game's mix-ups apart
    int asked = 0;                                        // the number asked, or the sum's result
    int pressed = 0;                                      // the digit pressed instead
    long times = 0;
};

struct week_tally {
    tally answers;
    long seconds_played = 0;
};

constexpr int SUMMARY_NUMBERS = 10;  // 0 to 9: find the number, easy counting
constexpr int SUMMARY_SUMS = 11;     // results 0 to 10: addition, subtraction
constexpr int SUMMARY_CONFUSIONS = 5;
// Answers further apart than this (or in another game) are two sittings: the
// time between them is no play.
constexpr long SITTING_GAP_SECONDS = 300;

struct progress_summary {
    tally numbers[SUMMARY_NUMBERS];
    tally sums[SUMMARY_SUMS];
    tally games[QUESTION_GAMES];
    tally all;                        // every answer, also the rare 10 and 11 the bars leave out
    std::vector<confusion> confused;  // most often first, at most SUMMARY_CONFUSIONS
    week_tally this_week, last_week;  // weeks from Monday, local time
    long seconds_played = 0;
    long banging = 0;                 // answers given while the keys were banged: in all, in no other count
    std::time_t first = 0, last = 0;  // the oldest and newest answer kept
};

// answers oldest first, as progress_read gives them; now decides the weeks.
// Answers during banging (during_banging) are counted in all and in the
// time played, and nowhere else: they say nothing of what the child knows.
progress_summary summarize(const std::vector<answer>& answers, std::time_t now);

// Where this week began: Monday 00:00, local time.
std::time_t week_start(std::time_t now);

// "1 h 05 min", "4 min", "40 s".
std::string duration_text(long seconds);
// "80%" of right in asked; "-" when nothing was asked.
std::string percent_text(const tally& t);

// The summary as text for a terminal, lines of at most 80 columns.
std::string summary_text(const progress_summary& s, const std::string& file, bool recording_on);
