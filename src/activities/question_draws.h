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
char find_digit_as_ever(int16_t find_level, char last_pick);
char balloon_count_as_ever(int16_t count_level, int16_t right_count, char last_pick);
char first_operand_as_ever(sum_kind kind, int16_t first_level, int16_t right_count, char last_pick);
// second_level already raised for this question; the subtraction game's
// second number is bounded by the first instead.
char second_operand_as_ever(sum_kind kind, int16_t second_level, int16_t right_count, char first_operand);

// Every question the rules allow now, leaving out the rare top value of a
// draw of 32767 and a first number equal to last_pick.
std::vector<practice_item> find_candidates(int16_t find_level, char last_pick);
std::vector<practice_item> counting_candidates(int16_t count_level, int16_t right_count, char last_pick);
std::vector<practice_item> sum_candidates(sum_kind kind, int16_t first_level, int16_t second_level,
                                          int16_t right_count, char last_pick);

// One of the candidates, weighed by the record; one random15 draw.
practice_item practice_draw(question_game game, const std::vector<practice_item>& candidates,
                            const std::vector<answer>& record);
