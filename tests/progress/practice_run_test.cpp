// Practice and levels as the program plays them: a level keeps a game's
// questions within it, practice asks the numbers the record says are hard
// more often, and a run with neither draws as it always did.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "support/run_program.h"

namespace {

// The numbers the run asked, from its record.
std::vector<int> asked_in(const std::string& dir, size_t skip_lines) {
    std::istringstream in(read_file(dir + "/progress.csv"));
    std::string line;
    std::vector<int> asked;
    for (size_t n = 0; std::getline(in, line); ++n) {
        if (n < 1 + skip_lines) continue;  // the header and the lines kept before
        std::istringstream fields(line);
        std::string when, game, question;
        std::getline(fields, when, ',');
        std::getline(fields, game, ',');
        std::getline(fields, question, ',');
        if (game == "find the number") asked.push_back(std::stoi(question));
    }
    return asked;
}

// Find the number, answered 1 forty times, three seconds apart.
std::string forty_answers() {
    std::string keys = "4";
    for (int i = 0; i < 40; ++i) keys += "<after 3000>1";
    return keys + "<after 3000><Esc><after 4000><Esc>y";
}

program_run play(const std::vector<std::pair<std::string, std::string>>& files, std::vector<std::string> extra = {},
                 int seed = 11) {
    program_args args{.keys = forty_answers(), .extra = extra};
    args.extra.push_back("--seed");
    args.extra.push_back(std::to_string(seed));
    args.data_dir = make_temp_dir();
    for (const auto& [name, text] : files) write_file(args.data_dir + "/" + name, text);
    return run_program(args);
}

// A week ago: every number answered right twice, but 7, missed each time.
std::string seven_missed() {
    std::string text = "when,game,question,answer,pressed,result,milliseconds\n";
    int minute = 10;
    for (int round = 0; round < 2; ++round)
        for (int n = 1; n <= 9; ++n, ++minute) {
            const char digit = static_cast<char>('0' + n);
            text += "2026-12-14 10:" + std::to_string(minute) + ":00,find the number," + digit + "," + digit + "," +
                    (n == 7 ? "1,wrong" : std::string(1, digit) + ",right") + ",3000\n";
        }
    return text;
}

TEST(PracticeRun, ALevelKeepsTheQuestionsWithinIt) {
    for (bool practice : {false, true}) {
        SCOPED_TRACE(practice ? "practice on" : "practice off");
        const program_run run = play({{"game.levels", "find the number 3\n"}},
                                     practice ? std::vector<std::string>{"--practice"} : std::vector<std::string>{});
        const std::vector<int> asked = asked_in(run.data_dir, 0);
        ASSERT_GE(asked.size(), 30u);
        std::vector<int> seen(10);
        for (size_t i = 0; i < asked.size(); ++i) {
            ASSERT_GE(asked[i], 1);
            ASSERT_LE(asked[i], 3);
            if (i > 0) {
                ASSERT_NE(asked[i], asked[i - 1]) << "question " << i;
            }
            ++seen[static_cast<size_t>(asked[i])];
        }
        for (int n = 1; n <= 3; ++n) EXPECT_GT(seen[static_cast<size_t>(n)], 3) << n;
    }
}

TEST(PracticeRun, PracticeAsksWhatWasMissedMoreOften) {
    // The run answers 1 to everything, so the others are soon missed too:
    // five runs tell.
    auto sevens = [](const std::vector<std::pair<std::string, std::string>>& files,
                     const std::vector<std::string>& extra) {
        long count = 0;
        for (int seed = 11; seed <= 15; ++seed) {
            const std::vector<int> asked = asked_in(play(files, extra, seed).data_dir, 18);
            EXPECT_GE(asked.size(), 25u);
            count += std::count(asked.begin(), asked.end(), 7);
        }
        return count;
    };
    const long without = sevens({{"progress.csv", seven_missed()}}, {});
    const long with = sevens({{"progress.csv", seven_missed()}}, {"--practice"});
    const long switched_on = sevens({{"progress.csv", seven_missed()}, {"practice.on", ""}}, {});
    EXPECT_GT(with, without * 3 / 2) << with << " against " << without;
    EXPECT_EQ(switched_on, with);
}

// Neither practice nor a level: the game's own draw, whatever the record.
TEST(PracticeRun, WithoutEitherTheDrawIsTheGamesOwn) {
    const program_run plain = play({});
    const program_run with_record = play({{"progress.csv", seven_missed()}, {"game.levels", "nonsense 4\n"}});
    EXPECT_EQ(asked_in(plain.data_dir, 0), asked_in(with_record.data_dir, 18));
    EXPECT_EQ(plain.trace, with_record.trace);
}

}  // namespace

namespace {

// The record for a spreadsheet: a CSV line for each number of each game a
// run asked, what the game's own answers say.
TEST(ProgressCsv, ARunsRecordPrintsAsOneCsvRowANumber) {
    const program_run game = play({});
    const program_run printed = run_program({.keys = "", .extra = {"--progress", "--csv"}, .data_dir = game.data_dir});
    EXPECT_EQ(printed.exit_status, 0);
    std::istringstream in(printed.stdout_text);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line.rfind("game,number,asked,right,", 0), 0u) << line;
    const std::vector<int> asked = asked_in(game.data_dir, 0);
    long rows = 0, answers = 0;
    while (std::getline(in, line)) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\r');
        std::istringstream fields(line);
        std::string name, number, count;
        std::getline(fields, name, ',');
        std::getline(fields, number, ',');
        std::getline(fields, count, ',');
        EXPECT_EQ(name, "find the number");
        answers += std::stol(count);
        ++rows;
    }
    std::vector<int> distinct = asked;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(rows, static_cast<long>(distinct.size()));
    EXPECT_LE(answers, static_cast<long>(asked.size()));  // banging apart
    EXPECT_GE(answers, static_cast<long>(asked.size()) / 2);

    const program_run refused = run_program({.keys = "", .extra = {"--csv"}, .data_dir = game.data_dir});
    EXPECT_EQ(refused.exit_status, 2);
}

}  // namespace
