// Practice what is hard: among the questions a game's rules allow now, the
// ones this child misses, confuses or answers slowly are drawn more often.
// Spaced: a question answered right comes back later each time it is right
// again, one missed comes back soon. Every question keeps a share of the
// draws, so each of the range still comes up.
#pragma once
#include <cstdint>
#include <vector>

#include "progress/answer_line.h"

// One question: the number asked (or the balloons shown), or a sum's two
// numbers; second is 0 outside the sums.
struct practice_item {
    int first = 0;
    int second = 0;
    bool operator==(const practice_item&) const = default;
};

// What the record says of one question, as the weighting reads it.
struct practice_history {
    long asked = 0;
    double mastery = 0;    // recent answers weighed most, 0 to 1
    long since_asked = 0;  // questions of the game since it was last asked
    int right_streak = 0;  // right answers in a row, its last answers
    bool slow = false;     // its right answers take much longer than the game's
    double confusion = 0;  // recent answers mixing it up with another of the candidates
};

// Questions in a row a question is held back after its last answer: none
// after a miss, and doubling with every right answer in a row.
long practice_interval(const practice_history& h);

// A question's weight from its history; never 0.
double practice_weight(const practice_history& h);

// The history of each candidate in the record (answers oldest first; only
// those of game count).
std::vector<practice_history> practice_histories(question_game game, const std::vector<practice_item>& candidates,
                                                 const std::vector<answer>& record);

// The weight of each candidate.
std::vector<double> practice_weights(question_game game, const std::vector<practice_item>& candidates,
                                     const std::vector<answer>& record);

// The candidate a draw of 0 to 32767 falls on, each taking a share of the
// draws as large as its weight. candidates must not be empty.
size_t practice_choose(const std::vector<double>& weights, int draw15);
