/*
 * Builds short lists of dated answers, has them summed up against a fixed present moment, and
 * checks the resulting counts, confusions, weeks, played time and printed text. One shared fixture
 * feeds the counting, confusion, week and text tests, so a changed answer there shifts the
 * expected numbers in all four. The last test builds its own answers, to keep runs of wild key
 * presses apart from real ones. The present is passed in as a value, so the week boundaries do not
 * depend on the day the tests run.
 */
#include "progress/progress_summary.h"

#include <gtest/gtest.h>

namespace {

std::time_t at(const char* local) {
    std::time_t t = 0;
    // The check is non-fatal: a date that fails to parse is reported with its text, and the test
    // goes on.
    EXPECT_TRUE(parse_when(local, &t)) << local;
    return t;
}

answer asked(const char* when, question_game game, int first, int second, char pressed, int ms = 1000) {
    answer a;
    a.when = at(when);
    a.game = game;
    a.first = static_cast<int8_t>(first);
    a.second = static_cast<int8_t>(second);
    // The number games take the first operand as the answer and ignore the second.
    a.expected = static_cast<int8_t>(game == question_game::addition      ? first + second
                                     : game == question_game::subtraction ? first - second
                                                                          : first);
    a.pressed = pressed;
    // The limit of 9 matters because '0' + 10 is the character ':', which would otherwise count as
    // a right key for 10.
    a.right = a.expected <= 9 && pressed == '0' + a.expected;
    a.milliseconds = ms;
    return a;
}

constexpr auto find = question_game::find_the_number;
constexpr auto counting = question_game::easy_counting;
constexpr auto add = question_game::addition;
constexpr auto sub = question_game::subtraction;

// Monday 2026-12-21 is the start of "this week".
const char* const now_text = "2026-12-23 12:00:00";

// The answers are not in date order: the oldest stands fourth. Four are right: the 6, the 3, the 5
// and the sum 7.
std::vector<answer> a_fortnight() {
    return {
        // Last week: a sitting of three answers of find the number.
        asked("2026-12-15 10:00:00", find, 6, 0, '9', 4000),
        asked("2026-12-15 10:00:10", find, 6, 0, '6'),
        asked("2026-12-15 10:00:30", find, 6, 0, '9'),
        // Two weeks ago: neither week, but in the whole.
        asked("2026-12-07 10:00:00", counting, 3, 0, '3', 2500),
        // This week: counting, then sums; a gap of an hour is two sittings.
        asked("2026-12-21 08:00:00", counting, 5, 0, '5', 3000),
        asked("2026-12-21 08:00:20", counting, 10, 0, '9'),  // the rare count no key answers
        asked("2026-12-21 09:00:00", add, 3, 4, '7', 2000),
        asked("2026-12-21 09:00:15", add, 5, 6, '1'),        // 11: no bar, only the whole
        asked("2026-12-21 09:00:40", sub, 7, 2, 'Q', 5000),  // another game: a sitting of its own
        asked("2026-12-21 09:01:00", sub, 7, 2, '9'),
    };
}

TEST(ProgressSummary, CountsEachNumberAndSumAskedAndRight) {
    const progress_summary s = summarize(a_fortnight(), at(now_text));
    EXPECT_EQ(s.numbers[6].asked, 3);
    EXPECT_EQ(s.numbers[6].right, 1);
    EXPECT_EQ(s.numbers[3].asked, 1);
    EXPECT_EQ(s.numbers[3].right, 1);
    EXPECT_EQ(s.numbers[5].right, 1);
    EXPECT_EQ(s.numbers[0].asked, 0);
    EXPECT_EQ(s.sums[7].asked, 1);
    EXPECT_EQ(s.sums[7].right, 1);
    // Both are 7 - 2. The letter Q counts as asked and wrong here, although it forms no confused
    // pair.
    EXPECT_EQ(s.sums[5].asked, 2);
    EXPECT_EQ(s.sums[5].right, 0);
    long bars = 0;
    for (const tally& t : s.numbers) bars += t.asked;
    for (const tally& t : s.sums) bars += t.asked;
    EXPECT_EQ(bars, 8);  // the 10 and the 11 are in no bar
    EXPECT_EQ(s.all.asked, 10);
    EXPECT_EQ(s.all.right, 4);
    EXPECT_EQ(s.games[static_cast<int>(find)].asked, 3);
    EXPECT_EQ(s.games[static_cast<int>(sub)].right, 0);
    // The earliest time has to win, not the first entry, which is from 15 December.
    EXPECT_EQ(s.first, at("2026-12-07 10:00:00"));
    EXPECT_EQ(s.last, at("2026-12-21 09:01:00"));
}

TEST(ProgressSummary, TheMostConfusedPairsComeFirstAndLettersAreNoPair) {
    const progress_summary s = summarize(a_fortnight(), at(now_text));
    // Fatal, because the lines below index up to the fourth entry.
    ASSERT_EQ(s.confused.size(), 4u);
    EXPECT_EQ(s.confused[0].asked, 6);
    EXPECT_EQ(s.confused[0].pressed, 9);
    EXPECT_EQ(s.confused[0].times, 2);
    // Once each, smaller numbers first: 5 for 9, 10 for 9, 11 for 1.
    EXPECT_EQ(s.confused[1].asked, 5);
    EXPECT_EQ(s.confused[1].pressed, 9);
    EXPECT_EQ(s.confused[2].asked, 10);
    EXPECT_EQ(s.confused[3].asked, 11);
    EXPECT_EQ(s.confused[3].pressed, 1);

    std::vector<answer> many;
    // Nine different pairs, 1 to 9 each answered with 0, so the list has to be cut; this needs the
    // limit to be nine or less.
    for (int n = 0; n < 9; ++n) many.push_back(asked("2026-12-21 08:00:00", find, n + 1, 0, '0'));
    EXPECT_EQ(summarize(many, at(now_text)).confused.size(), size_t(SUMMARY_CONFUSIONS));
}

// Play is the time from answer to answer within a sitting, and the thinking
// before a sitting's first answer.
TEST(ProgressSummary, WeeksAndTimePlayedFollowTheSittings) {
    const progress_summary s = summarize(a_fortnight(), at(now_text));
    EXPECT_EQ(s.last_week.answers.asked, 3);
    EXPECT_EQ(s.last_week.answers.right, 1);
    // 4 s of thinking before the first answer, then the gaps of 10 s and 20 s.
    EXPECT_EQ(s.last_week.seconds_played, 4 + 10 + 20);
    EXPECT_EQ(s.this_week.answers.asked, 6);
    EXPECT_EQ(s.this_week.answers.right, 2);
    // Three sittings: the hour's gap splits off the additions, and the change of game splits off
    // the subtractions only 25 s later. The gaps between sittings add nothing.
    EXPECT_EQ(s.this_week.seconds_played, (3 + 20) + (2 + 15) + (5 + 20));
    EXPECT_EQ(s.seconds_played, s.this_week.seconds_played + s.last_week.seconds_played + 2);  // 2.5 s two weeks ago
    EXPECT_EQ(week_start(at(now_text)), at("2026-12-21 00:00:00"));
    // Monday midnight already belongs to the new week; one second earlier still belongs to the
    // week before.
    EXPECT_EQ(week_start(at("2026-12-21 00:00:00")), at("2026-12-21 00:00:00"));
    EXPECT_EQ(week_start(at("2026-12-20 23:59:59")), at("2026-12-14 00:00:00"));  // a Sunday
}

TEST(ProgressSummary, TheTextSaysItAllWithinEightyColumns) {
    const std::string text = summary_text(summarize(a_fortnight(), at(now_text)), "/home/x/progress.csv", true);
    // This week's 65 s and the whole 101 s both print as 1 min, while last week's 34 s stays in
    // seconds.
    for (const char* part :
         {"Kept in /home/x/progress.csv (recording on)", "10 answers, 4 right (40%) from 2026-12-07 to 2026-12-21",
          "Time played: 1 min\n", "  find the number: asked 6, pressed 9: 2 times\n",
          "  addition: asked 11, pressed 1: 1 time\n", "This week: 6 answers, 2 right (33%), 1 min played\n",
          "Last week: 3 answers, 1 right (33%), 34 s played\n", "  find the number  3 answers, 1 right (33%)\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    size_t start = 0;
    // Measures each line up to its newline, which is not counted in the 80.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 80u) << text.substr(start, end - start);

    const std::string empty = summary_text(summarize({}, at(now_text)), "progress.csv", false);
    EXPECT_NE(empty.find("(recording off)"), std::string::npos);
    EXPECT_NE(empty.find("No answers recorded yet."), std::string::npos);
}

TEST(ProgressSummary, DurationsAndPercentages) {
    EXPECT_EQ(duration_text(0), "0 s");
    EXPECT_EQ(duration_text(59), "59 s");
    EXPECT_EQ(duration_text(60), "1 min");
    EXPECT_EQ(duration_text(3599), "59 min");
    // Minutes after an hour are padded to two digits.
    EXPECT_EQ(duration_text(3600 + 5 * 60), "1 h 05 min");
    // With nothing asked there is no ratio to form, so a dash stands in for it.
    EXPECT_EQ(percent_text({0, 0}), "-");
    EXPECT_EQ(percent_text({3, 2}), "67%");
    EXPECT_EQ(percent_text({200, 1}), "1%");  // rounded, 0.5% up
    EXPECT_EQ(percent_text({7, 7}), "100%");
}

}  // namespace

namespace {

// The tester's complaints: an addition slip is no confusion of find the
// number, and banging is no answer that the child does not know.
TEST(ProgressSummary, ConfusionsAreEachGamesAndBangingIsCountedApart) {
    // Both games expect 8 and get 7, so pairs kept without their game would merge into one entry
    // of three.
    std::vector<answer> answers = {
        asked("2026-12-21 08:00:00", add, 4, 4, '7'),
        asked("2026-12-21 08:00:10", add, 4, 4, '7'),
        asked("2026-12-21 08:01:00", find, 8, 0, '7'),
        asked("2026-12-21 08:01:10", find, 8, 0, '8'),
    };
    // Half a minute of keys hit: six answers, each at once and wrong.
    for (int i = 0; i < 6; ++i) {
        // Seconds run from 10 to 30, so they keep two digits and the date stays well formed.
        const std::string when = "2026-12-21 08:02:" + std::to_string(10 + 4 * i);
        answers.push_back(asked(when.c_str(), find, 1 + i, 0, 'K', 120));
    }
    const progress_summary s = summarize(answers, at(now_text));
    ASSERT_EQ(s.confused.size(), 2u);
    EXPECT_EQ(s.confused[0].game, add);
    EXPECT_EQ(s.confused[0].times, 2);
    EXPECT_EQ(s.confused[1].game, find);
    EXPECT_EQ(s.confused[1].times, 1);
    EXPECT_EQ(s.banging, 6);
    // The overall total still includes the banged answers: 4 + 6.
    EXPECT_EQ(s.all.asked, 10);
    // The banged questions use 1 to 6 and the real ones only 8, so any banged answer that leaks
    // into the bars shows here.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(s.numbers[n].asked, 0) << n;
    EXPECT_EQ(s.numbers[8].asked, 2);
    EXPECT_EQ(s.this_week.answers.asked, 4);
    EXPECT_EQ(s.games[static_cast<int>(find)].asked, 2);
    const std::string text = summary_text(s, "progress.csv", true);
    EXPECT_NE(text.find("While the keys were banged: 6 answers, counted in no number or week"), std::string::npos)
        << text;
}

}  // namespace
