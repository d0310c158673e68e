/*
 * Checks the report an adult gets from the recorded answers. Answers are first sorted into real
 * ones and banging on the keys, then gathered into one row for each game and number, with totals,
 * the median time, the wrong digits pressed and four weeks of counts, and at last written as CSV.
 * The tests build their answers by hand and pass in the present time, so the weeks do not depend
 * on the day they are run.
 */
#include "progress/number_report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::time_t at(const char* local) {
    std::time_t t = 0;
    EXPECT_TRUE(parse_when(local, &t)) << local;
    return t;
}

// Works out expected and right from the question, so that no test can hold an answer that
// contradicts itself. The default of 2000 ms is slow enough that even three wrong keys in a row
// are not banging.
answer asked(const char* when, question_game game, int first, int second, char pressed, int ms = 2000) {
    answer a;
    a.when = at(when);
    a.game = game;
    a.first = static_cast<int8_t>(first);
    a.second = static_cast<int8_t>(second);
    a.expected = static_cast<int8_t>(game == question_game::addition      ? first + second
                                     : game == question_game::subtraction ? first - second
                                                                          : first);
    a.pressed = pressed;
    // One key cannot answer a number above 9, so such an answer is wrong whatever was pressed.
    a.right = a.expected <= 9 && pressed == '0' + a.expected;
    a.milliseconds = ms;
    return a;
}

constexpr auto find = question_game::find_the_number;
constexpr auto add = question_game::addition;

TEST(NumberReport, BangingIsTooFastOrARowOfQuickWrongKeys) {
    // One flag for each answer, in the same order. 150 and 380 ms are banging even when the key is
    // right. Wrong keys at 700, 500 and 900 ms make a row of three, and the first two are marked
    // as well, though only the third completes it. A right answer between them, five minutes'
    // distance or another game breaks the row.
    const struct {
        const char* what;
        std::vector<answer> answers;
        std::vector<bool> banging;
    } cases[] = {
        {"a key before the question could be heard",
         {asked("2026-12-21 10:00:00", find, 3, 0, '3', 150), asked("2026-12-21 10:00:09", find, 4, 0, '2', 380)},
         {true, true}},
        {"a quick right answer is a child who knows",
         {asked("2026-12-21 10:00:00", find, 3, 0, '3', 600), asked("2026-12-21 10:00:06", find, 4, 0, '4', 700)},
         {false, false}},
        {"one or two quick wrong keys are slips",
         {asked("2026-12-21 10:00:00", find, 3, 0, '8', 700), asked("2026-12-21 10:00:08", find, 4, 0, '4', 2500),
          asked("2026-12-21 10:00:20", find, 3, 0, '8', 700), asked("2026-12-21 10:00:28", find, 4, 0, '1', 600)},
         {false, false, false, false}},
        {"quick wrong keys in a row",
         {asked("2026-12-21 10:00:00", find, 3, 0, '8', 700), asked("2026-12-21 10:00:07", find, 4, 0, 'K', 500),
          asked("2026-12-21 10:00:14", find, 5, 0, '1', 900), asked("2026-12-21 10:00:30", find, 6, 0, '6', 3000)},
         {true, true, true, false}},
        {"far apart, or in another game, they are no row",
         {asked("2026-12-21 10:00:00", find, 3, 0, '8', 700), asked("2026-12-21 10:05:00", find, 4, 0, '1', 700),
          asked("2026-12-21 10:05:05", add, 1, 1, '5', 700)},
         {false, false, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(during_banging(c.answers), c.banging) << c.what;
}

TEST(NumberReport, EachNumberOfEachGameOnItsOwnRow) {
    const std::vector<answer> answers = {
        // The week from 2026-12-07: 8 in addition confused with 7.
        asked("2026-12-08 10:00:00", add, 4, 4, '7'),
        asked("2026-12-08 10:00:10", add, 4, 4, '7'),
        asked("2026-12-08 10:00:20", add, 5, 3, '8', 4000),
        // The week from 2026-12-21: 8 found right, slowly then faster.
        asked("2026-12-21 10:00:00", find, 8, 0, '8', 9000),
        asked("2026-12-21 10:00:10", find, 8, 0, '8', 3000),
        asked("2026-12-22 10:00:10", find, 8, 0, '6', 3000),
        // This week; and banging, kept apart.
        asked("2026-12-28 09:00:00", find, 8, 0, '8', 5000),
        asked("2026-12-28 09:10:00", find, 8, 0, '3', 100),
        // Older than four weeks: counted, in no week.
        asked("2026-11-23 10:00:00", find, 2, 0, '2'),
    };
    // The 30th is a Wednesday. Weeks begin on Monday at midnight, the current one is the last of
    // the four, and so the first begins on the 7th.
    const number_report r = report_numbers(answers, at("2026-12-30 12:00:00"));
    EXPECT_EQ(format_when(r.week_from[0]), "2026-12-07 00:00:00");
    EXPECT_EQ(format_when(r.week_from[3]), "2026-12-28 00:00:00");
    // Rows go by game, then by number: 2 and 8 of find the number, then 8 of addition.
    ASSERT_EQ(r.rows.size(), 3u);

    const number_row& two = r.rows[0];
    EXPECT_EQ(two.game, find);
    EXPECT_EQ(two.number, 2);
    for (const tally& w : two.weeks) EXPECT_EQ(w.asked, 0);

    const number_row& eight = r.rows[1];
    EXPECT_EQ(eight.game, find);
    EXPECT_EQ(eight.number, 8);
    // Five answers were given for 8, but the one after 100 ms is banging and counts only there.
    // Its '3' is missing from confused_with for the same reason.
    EXPECT_EQ(eight.answers.asked, 4);
    EXPECT_EQ(eight.answers.right, 3);
    EXPECT_EQ(eight.banging, 1);
    // Only right answers count: 3000, 5000 and 9000 ms, with 5000 in the middle. The wrong '6'
    // would not change the sum of anything here.
    EXPECT_EQ(eight.median_right_ms, 5000);
    EXPECT_EQ(eight.confused_with, (std::vector<std::pair<int, long>>{{6, 1}}));
    EXPECT_EQ(eight.weeks[2].asked, 3);
    EXPECT_EQ(eight.weeks[2].right, 2);
    EXPECT_EQ(eight.weeks[3].asked, 1);

    const number_row& sum_eight = r.rows[2];
    EXPECT_EQ(sum_eight.game, add);
    // 4 + 4 and 5 + 3 share this row, because number is the answer and not what was added.
    EXPECT_EQ(sum_eight.answers.asked, 3);
    EXPECT_EQ(sum_eight.median_right_ms, 4000);
    EXPECT_EQ(sum_eight.confused_with, (std::vector<std::pair<int, long>>{{7, 2}}));
    EXPECT_EQ(sum_eight.weeks[0].asked, 3);
}

TEST(NumberReport, TheCsvIsOneRowANumberWithItsFieldsQuotedAsNeeded) {
    EXPECT_EQ(csv_field("plain"), "plain");
    EXPECT_EQ(csv_field("7 (2 times), 3 (1 time)"), "\"7 (2 times), 3 (1 time)\"");
    EXPECT_EQ(csv_field("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csv_field("two\r\nlines"), "\"two\r\nlines\"");

    const std::vector<answer> answers = {
        asked("2026-12-28 10:00:00", add, 4, 4, '7'),
        asked("2026-12-28 10:00:10", add, 4, 4, '9'),
        asked("2026-12-28 10:00:20", add, 4, 4, '7'),
    };
    const std::string csv = report_csv(report_numbers(answers, at("2026-12-30 12:00:00")));
    std::istringstream in(csv);
    std::string head, row, rest;
    std::getline(in, head);
    std::getline(in, row);
    // One game and one number make one row, so there must be no third line.
    EXPECT_FALSE(std::getline(in, rest));
    // getline takes off the LF only; the CR at the end shows that lines end in CRLF.
    EXPECT_EQ(head,
              "game,number,asked,right,right %,median ms to a right answer,confused with,during banging,"
              "week from 2026-12-07 asked,week from 2026-12-07 right,week from 2026-12-14 asked,"
              "week from 2026-12-14 right,week from 2026-12-21 asked,week from 2026-12-21 right,"
              "week from 2026-12-28 asked,week from 2026-12-28 right\r");
    // With no right answer there is no median, and its field is empty and not 0. The confused
    // digits stand with the most frequent first, in quotes because of the comma between them. All
    // three answers fall in the last week.
    EXPECT_EQ(row, "addition,8,3,0,0%,,\"7 (2 times), 9 (1 time)\",0,0,0,0,0,0,0,3,0\r");
}

}  // namespace
