// How the four question games draw their questions: as they always did, or,
// with practice on, weighed by the record among the same questions their
// rules allow (the range of the moment, the last pick never again).
#pragma once
#include <cstdint>
#include <vector>

#include "activities/addition_game.h"
#include "progress/answer_line.h"
#include "progress/practice_schedule.h"

// The draws as the games always made them, random15 for random15.
char find_digit_as_ever(int16_t find_level, int16_t last_pick);
char balloon_count_as_ever(int16_t count_level, int16_t right_count, int16_t last_pick);
char first_operand_as_ever(sum_kind kind, int16_t first_level, int16_t right_count, int16_t last_pick);
// second_level already raised for this question; the subtraction game's
// second number is bounded by the first instead.
char second_operand_as_ever(sum_kind kind, int16_t second_level, int16_t right_count, char first_operand);

// Every question the rules allow now, leaving out the rare top value of a
// draw of 32767 and a first number equal to last_pick.
std::vector<practice_item> find_candidates(int16_t find_level, int16_t last_pick);
std::vector<practice_item> counting_candidates(int16_t count_level, int16_t right_count, int16_t last_pick);
std::vector<practice_item> sum_candidates(sum_kind kind, int16_t first_level, int16_t second_level, int16_t right_count,
                                          int16_t last_pick);

// A game's rules at one question: its levels already raised for it.
struct question_rules {
    question_game game = question_game::find_the_number;
    int16_t level = 1;         // find_level, count_level or first_level
    int16_t second_level = 1;  // the addition game's
    int16_t right_count = 0;
    int16_t last_pick = 0;
};

std::vector<practice_item> candidates_now(const question_rules& rules);
// The candidates within a level: no number shown or asked for above highest
// (a sum's result, a difference's first number; LEVEL_ALL: all of them).
// When the rules of the moment leave none (the harder sums past ten right
// answers, under a low level), those of a visit's start are taken, then
// those of the game's whole range.
std::vector<practice_item> candidates_within(const question_rules& rules, int highest);
// The question asked: with practice on weighed by the record, else any of
// the candidates alike; one random15 draw.
practice_item chosen_question(const question_rules& rules, int highest, bool practice,
                              const std::vector<answer>& record);

// The games ask: with practice off and no level set a game draws as it
// always did; else question_for, by the run's practice, level and record.
bool drawn_as_ever(question_game game);
practice_item question_for(const question_rules& rules);

// One of the candidates, weighed by the record; one random15 draw.
practice_item practice_draw(question_game game, const std::vector<practice_item>& candidates,
                            const std::vector<answer>& record);
