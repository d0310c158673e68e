/*
 * Checks the question draws directly, without running the program: which first and second numbers
 * each game may ask, and which of them is picked. The candidate functions take the range, the
 * count of right answers and the last pick as a digit character. One long loop feeds each pick
 * back as the next last pick and as an answered record, so exclusion and practice act together.
 * The level tests then cap the same ranges and check both the exact lists and the draws made from
 * them.
 */
#include "activities/question_draws.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

bool is_sum(question_game g) { return g == question_game::addition || g == question_game::subtraction; }

// A child who always misses 6, mixing it up with 9, and knows the rest.
answer as_answered(question_game game, const practice_item& q) {
    answer a;
    a.game = game;
    a.first = static_cast<int8_t>(q.first);
    a.second = static_cast<int8_t>(q.second);
    // Addition 2 + 4 expects 6, so the key pressed becomes '9' and the answer counts as wrong.
    // Results must stay within 0 to 9, since the key is a single digit character.
    a.expected = static_cast<int8_t>(game == question_game::addition      ? q.first + q.second
                                     : game == question_game::subtraction ? q.first - q.second
                                                                          : q.first);
    a.pressed = a.expected == 6 ? '9' : static_cast<char>('0' + a.expected);
    a.right = a.pressed == '0' + a.expected;
    a.milliseconds = 2000;
    return a;
}

struct game_case {
    question_game game;
    std::vector<practice_item> (*candidates)(int question, int right_count, char last_pick);
};

TEST(PracticeDraws, EveryQuestionOfTheRangeComesUpAndTheLastPickNever) {
    // The sums and counting switch every 20 questions between the starting range and the one past
    // ten right answers, so a single run covers both.
    const game_case games[] = {
        {question_game::find_the_number, [](int, int, char last) { return find_candidates(9, last); }},
        {question_game::easy_counting,
         [](int q, int right, char last) { return counting_candidates(9, q % 40 < 20 ? 0 : right, last); }},
        {question_game::addition,
         [](int q, int right, char last) {
             return sum_candidates(sum_kind::addition, 4, 6, q % 40 < 20 ? 0 : right, last);
         }},
        {question_game::subtraction,
         [](int q, int right, char last) {
             return sum_candidates(sum_kind::subtraction, 9, 1, q % 40 < 20 ? 0 : right, last);
         }},
    };
    for (const game_case& g : games) {
        std::vector<answer> record;
        std::set<std::pair<int, int>> seen, allowed;
        // Zero matches no digit character, so the first question excludes nothing.
        char last = 0;
        for (int q = 0; q < 3000; ++q) {
            const std::vector<practice_item> candidates = g.candidates(q, 11, last);
            for (const practice_item& c : candidates) {
                ASSERT_NE('0' + c.first, last) << game_name(g.game);
                allowed.insert({c.first, c.second});
            }
            const practice_item pick = practice_draw(g.game, candidates, record);
            ASSERT_NE('0' + pick.first, last) << game_name(g.game) << " question " << q;
            seen.insert({pick.first, pick.second});
            last = static_cast<char>('0' + pick.first);
            record.push_back(as_answered(g.game, pick));
        }
        // Equality works both ways: a candidate that never comes up fails, and so does a pick that
        // was never offered.
        EXPECT_EQ(seen, allowed) << game_name(g.game);
        if (is_sum(g.game)) {
            EXPECT_GT(seen.size(), 9u);
        }
    }
}

// The ranges as the games' rules give them, without the rare top values.
TEST(PracticeDraws, CandidatesAreTheRangeOfTheMoment) {
    auto text = [](const std::vector<practice_item>& items) {
        std::string s;
        for (const practice_item& i : items) s += std::to_string(i.first) + ":" + std::to_string(i.second) + " ";
        return s;
    };
    EXPECT_EQ(text(find_candidates(2, 0)), "1:0 2:0 ");
    EXPECT_EQ(text(find_candidates(3, '2')), "1:0 3:0 ");
    // Eleven right answers move counting to 4 and up, while ten, on the next line, still leave it
    // starting at 1.
    EXPECT_EQ(text(counting_candidates(9, 11, '5')), "4:0 6:0 7:0 8:0 9:0 ");
    EXPECT_EQ(text(counting_candidates(3, 10, '5')), "1:0 2:0 3:0 ");
    // The first bound is inclusive and the second exclusive: 2, 2 allows first numbers 1 and 2
    // with 0 or 1, and last pick '1' leaves only 2.
    EXPECT_EQ(text(sum_candidates(sum_kind::addition, 2, 2, 0, '1')), "2:0 2:1 ");
    EXPECT_EQ(text(sum_candidates(sum_kind::addition, 4, 6, 11, '3')), "2:3 2:4 2:5 4:3 4:4 4:5 ");
    // The second number stays below the first, so 1:1 is absent.
    EXPECT_EQ(text(sum_candidates(sum_kind::subtraction, 3, 1, 0, '2')), "1:0 3:0 3:1 3:2 ");
    // Four entries of four characters make the 16 compared.
    EXPECT_EQ(text(sum_candidates(sum_kind::subtraction, 9, 1, 11, 0)).substr(0, 16), "5:0 5:1 5:2 5:3 ");
}

}  // namespace

namespace {

std::string listed(const std::vector<practice_item>& items) {
    std::string s;
    for (const practice_item& i : items) s += std::to_string(i.first) + ":" + std::to_string(i.second) + " ";
    return s;
}

TEST(LevelDraws, ALevelBoundsTheQuestionsAndNeverEmptiesThem) {
    const struct {
        const char* what;
        question_rules rules;
        // Zero means no level. For addition it caps the sum, for the other games the first number.
        int highest;
        const char* want;
    } cases[] = {
        {"find the number, 1 to 3", {question_game::find_the_number, 9, 1, 0, '2'}, 3, "1:0 3:0 "},
        {"no level: the range of the moment", {question_game::find_the_number, 2, 1, 0, 0}, 0, "1:0 2:0 "},
        {"counting, past ten right, under 4: the visit's start",
         {question_game::easy_counting, 9, 1, 11, '2'},
         3,
         "1:0 3:0 "},
        {"counting past ten right, level 6", {question_game::easy_counting, 9, 1, 11, '4'}, 6, "5:0 6:0 "},
        {"sums up to 3", {question_game::addition, 4, 6, 0, '1'}, 3, "2:0 2:1 3:0 "},
        {"harder sums up to 4: the easier sums",
         {question_game::addition, 4, 6, 11, '2'},
         4,
         "1:0 1:1 1:2 1:3 3:0 3:1 4:0 "},
        {"differences from 3 at most", {question_game::subtraction, 9, 1, 0, '3'}, 3, "1:0 2:0 2:1 "},
    };
    // Harder sums start at 2 + 3 = 5, so a level of 4 would leave none and the easier range is
    // used instead. Counting from 4 under level 6 still has 5 and 6, so it stays.
    for (const auto& c : cases) EXPECT_EQ(listed(candidates_within(c.rules, c.highest)), c.want) << c.what;
}

TEST(LevelDraws, EveryQuestionOfALevelComesUpWithoutPractice) {
    std::set<int> seen;
    int16_t last = 0;
    for (int q = 0; q < 500; ++q) {
        // The range reaches 9, so only the level of 4 keeps higher numbers out; the record is
        // empty.
        const practice_item pick = chosen_question({question_game::find_the_number, 9, 1, 0, last}, 4, false, {});
        ASSERT_LE(pick.first, 4);
        ASSERT_NE('0' + pick.first, last);
        seen.insert(pick.first);
        last = static_cast<int16_t>('0' + pick.first);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

}  // namespace
