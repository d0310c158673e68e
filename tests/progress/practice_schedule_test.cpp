/*
 * Checks how a record of past answers turns into weights over candidate questions, and how a draw
 * picks one candidate from those weights. Small helpers build the answers in memory, oldest first,
 * so a list's order alone says how long ago something was asked. Weights are compared with each
 * other and not with fixed values, which leaves the formula free to change as long as the ranking
 * holds.
 */
#include "progress/practice_schedule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr auto find = question_game::find_the_number;
constexpr auto add = question_game::addition;

answer given(question_game game, int first, int second, char pressed, int ms = 2000) {
    answer a;
    a.game = game;
    a.first = static_cast<int8_t>(first);
    a.second = static_cast<int8_t>(second);
    // Addition expects the sum; any other game expects its first number back, so subtraction would
    // need a case of its own here.
    a.expected = static_cast<int8_t>(game == add ? first + second : first);
    a.pressed = pressed;
    // One key can only give one digit: an expected 10 would otherwise match ':', the character
    // after '9'.
    a.right = a.expected <= 9 && pressed == '0' + a.expected;
    a.milliseconds = ms;
    return a;
}

answer right(int n, int ms = 2000) { return given(find, n, 0, static_cast<char>('0' + n), ms); }
// '?' is no digit, so by default a miss points at no other number as the one confused with it.
answer wrong(int n, char pressed = '?') { return given(find, n, 0, pressed); }

const std::vector<practice_item> one_to_five = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};

// A record that asked 1 to 5 right, twice each, long enough ago to be due.
std::vector<answer> all_known() {
    std::vector<answer> r;
    for (int round = 0; round < 2; ++round)
        for (int n = 1; n <= 5; ++n) r.push_back(right(n));
    return r;
}

// n answers right of 1, 2 and 5 in turn: the questions passing.
std::vector<answer> others(int n) {
    std::vector<answer> r;
    // 3 and 4 are left out so that their own waits can run down: others(60) asks 1, 2 and 5 twenty
    // times each.
    for (int i = 0; i < n; ++i) r.push_back(right(i % 3 == 0 ? 1 : i % 3 == 1 ? 2 : 5));
    return r;
}

// A braced list cannot stand left of a +, so the case that uses this names its vector type.
std::vector<answer> operator+(std::vector<answer> a, const std::vector<answer>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct weighting_case {
    std::string name;
    std::vector<answer> added;  // after all_known()
    int heavier;                // this number weighs more than...
    int lighter;                // ...this one
};

TEST(PracticeSchedule, WhatTheRecordSaysDecidesWhichNumberWeighsMore) {
    const std::vector<weighting_case> cases = {
        {"a number missed comes before one known", {wrong(3), right(1), right(2)}, 3, 4},
        {"a number missed twice outweighs one missed once", {wrong(3), wrong(3), wrong(4)}, 3, 4},
        {"the digit pressed for another is practised too", {wrong(3, '5'), right(1), right(2), right(4)}, 5, 4},
        {"a slow number comes before a quick one, once both are due",
         std::vector<answer>{right(3, 9000), right(4), right(3, 9000), right(4), right(3, 9000), right(4)} + others(60),
         3, 4},
        {"a number just answered right waits", {right(3), right(3)}, 4, 3},
        {"a long-ago miss mended by rights weighs less than a fresh one",
         {wrong(2), right(2), right(2), right(2), right(1), right(5), wrong(4), right(1)},
         4,
         2},
    };
    for (const weighting_case& c : cases) {
        std::vector<answer> record = all_known();
        record.insert(record.end(), c.added.begin(), c.added.end());
        const std::vector<double> w = practice_weights(find, one_to_five, record);
        // Weights come in the candidates' order, and one_to_five starts at 1, so number 3 is at
        // index 2.
        EXPECT_GT(w[static_cast<size_t>(c.heavier - 1)], w[static_cast<size_t>(c.lighter - 1)]) << c.name;
    }
}

TEST(PracticeSchedule, NumbersNeverAskedComeFirstAndNoneWeighsNothing) {
    std::vector<answer> record;
    for (int i = 0; i < 6; ++i) {
        record.push_back(right(1));
        record.push_back(wrong(2));
    }
    const std::vector<double> w = practice_weights(find, one_to_five, record);
    // Indexes 2 to 4 are the numbers 3 to 5, absent from the record; they are measured against 1,
    // answered right six times.
    for (size_t i = 2; i < 5; ++i) EXPECT_GT(w[i], w[0]) << "never asked: " << i + 1;
    for (double x : w) EXPECT_GT(x, 0);
}

TEST(PracticeSchedule, OtherGamesAndOtherSumsDoNotCount) {
    // 3 + 0 has the same first and second as the candidate 3 of find, so only the game tells them
    // apart.
    std::vector<answer> record = {given(add, 3, 0, '7'), given(add, 3, 0, '7'), given(add, 1, 2, '3')};
    const std::vector<double> untouched = practice_weights(find, one_to_five, {});
    EXPECT_EQ(practice_weights(find, one_to_five, record), untouched);
    // 3 + 0 was missed, 1 + 2 answered right; 2 + 1 has the same result and is new.
    const std::vector<practice_item> sums = {{3, 0}, {1, 2}, {2, 1}};
    const std::vector<practice_history> h = practice_histories(add, sums, record);
    EXPECT_EQ(h[0].asked, 2);
    EXPECT_EQ(h[1].asked, 1);
    EXPECT_EQ(h[2].asked, 0);
    const std::vector<double> w = practice_weights(add, sums, record);
    EXPECT_GT(w[0], w[1]);
}

TEST(PracticeSchedule, EachRightAnswerInARowHoldsANumberBackLonger) {
    practice_history h;
    h.asked = 1;
    EXPECT_EQ(practice_interval(h), 0) << "a miss comes back at once";
    long before = 0;
    for (int streak = 1; streak <= 8; ++streak) {
        h.right_streak = streak;
        const long interval = practice_interval(h);
        EXPECT_GE(interval, before) << streak;
        before = interval;
    }
    // Here before holds the interval at a streak of 8; the loop alone would also pass if it never
    // grew.
    EXPECT_GT(before, 16);
    // Held back, its weight climbs back as the questions pass.
    h.right_streak = 3;
    h.mastery = 0.9;
    double last = 0;
    // The count runs up to and including the interval, so the step at which the number falls due
    // is checked too.
    for (h.since_asked = 0; h.since_asked <= practice_interval(h); ++h.since_asked) {
        const double w = practice_weight(h);
        EXPECT_GE(w, last) << h.since_asked;
        last = w;
    }
}

TEST(PracticeSchedule, ADrawFallsOnEachCandidateInProportionToItsWeight) {
    const std::vector<double> w = {1, 3, 0.5, 0.5};
    std::vector<int> hits(w.size());
    // Each draw from 0 to 32767 is made once, so the hits are exact shares and not chance: of a
    // total weight of 5, weight 3 gets 19660 of 32768, give or take rounding at the borders.
    for (int draw = 0; draw <= 32767; ++draw) ++hits[practice_choose(w, draw)];
    EXPECT_NEAR(hits[0], 32768 / 5, 2);
    EXPECT_NEAR(hits[1], 32768 * 3 / 5, 2);
    EXPECT_NEAR(hits[2], 32768 / 10, 2);
    EXPECT_EQ(practice_choose(w, 0), 0u);
    // The highest draw must still land on the last candidate, not one past it.
    EXPECT_EQ(practice_choose(w, 32767), 3u);
    EXPECT_EQ(practice_choose({2.0}, 32767), 0u);
}

}  // namespace
