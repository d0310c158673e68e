// The addition and subtraction games, played through the program with key
// scripts and served random draws. "9K" first switches the kaleidoscope off.
#include <gtest/gtest.h>

#include <algorithm>

#include "games_support.h"

namespace {

using voices_t = std::vector<std::string>;

const int great = draw_for(1, 10);
const int oops = draw_for(2, 4);

voices_t tail_of(const voices_t& v, size_t n) {
    return v.size() < n ? v : voices_t(v.end() - static_cast<long>(n), v.end());
}

// The draws of one addition question: each number with its balloons, then
// the praise or encouragement.
void addition_question(std::vector<int>& d, int first, int second, int number, int feedback, bool balloons = true) {
    d.push_back(draw_for(first - 1, std::min(number + 1, 4)));
    if (balloons) d.insert(d.end(), static_cast<size_t>(first), 0);
    d.push_back(draw_for(second, std::min(number + 1, 6)));
    if (balloons) d.insert(d.end(), static_cast<size_t>(second), 0);
    d.push_back(feedback);
}

void subtraction_question(std::vector<int>& d, int first, int second, int number, int feedback) {
    d.push_back(draw_for(first - 1, std::min(number + 1, 9)));
    d.insert(d.end(), static_cast<size_t>(first), 0);
    d.push_back(draw_for(second, first));
    d.insert(d.end(), static_cast<size_t>(second), 0);
    d.push_back(feedback);
}

// The screen's inner viewport starts at (15, 26); the sum line is centred 50
// pixels above the screen's centre, the balloons 30 below it.
struct layout {
    int centre_x = 319, centre_y = 175;
    int sum_y() const { return 26 + centre_y - 50; }
    int balloon_y() const { return 26 + centre_y + 30; }
    int answer_x() const { return 15 + centre_x + 200; }
};

TEST(AdditionGame, FirstSumIsSpokenWithItsBalloonsAndARightAnswerPraised) {
    struct screen {
        const char* adapter;
        int centre_y;
        bool balloons;
    };
    const screen screens[] = {{"ega", 175, true}, {"cga", 99, false}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.adapter);
        std::vector<int> d;
        addition_question(d, 1, 0, 1, great, s.balloons);  // 1 + 0, the lowest draws
        program_run run = run_game("9K61<Esc>", d, {"--adapter", s.adapter}, true);
        voices_t v = game_voices(run, 2);
        ASSERT_GE(v.size(), 8u);
        EXPECT_EQ(voices_t(v.begin(), v.begin() + 8), (voices_t{"whatdoes.voc", "1.voc", "plus.voc", "0.voc",
                                                                "equal.voc", "1.voc", "great.voc", "whatdoes.voc"}));
        // One green balloon under the 1, none under the 0; none at all on CGA.
        layout at{319, s.centre_y};
        picture pic = load_png(shot_before_key(run, 3));
        ASSERT_GT(pic.width, 0);
        if (s.balloons) {
            EXPECT_EQ(pic.at(15 + 50, at.balloon_y()), ega(2));
            EXPECT_EQ(pic.at(15 + 300, at.balloon_y()), ega(1));
        } else {
            EXPECT_EQ(pic.count(0xFFFFFF, 15 + 30, at.balloon_y() - 10, 15 + 420, at.balloon_y() + 20), 0);
        }
    }
}

TEST(AdditionGame, WrongAnswerIsReplacedByTheResultWrittenAndSpoken) {
    const struct {
        const char* key;
        voices_t spoken;
    } cases[] = {
        {"5", {"5.voc"}}, {"<F1>", {}},  // its second code must not answer "PRESS ANY KEY TO CONTINUE"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<int> d;
        addition_question(d, 2, 1, 1, oops);
        program_run run = run_game(std::string("9K6") + c.key + "<Esc>", d, {}, true);
        // Esc at "PRESS ANY KEY TO CONTINUE" ends the game.
        voices_t expected{"whatdoes.voc", "2.voc", "plus.voc", "1.voc", "equal.voc"};
        expected.insert(expected.end(), c.spoken.begin(), c.spoken.end());
        expected.insert(expected.end(), {"oops.voc", "thecorr.voc", "3.voc"});
        EXPECT_EQ(game_voices(run, 2), expected);
        // The key in light red gives way to the result in light green.
        layout at;
        picture pic = load_png(shot_before_last_key(run));
        ASSERT_GT(pic.width, 0);
        EXPECT_EQ(pic.count(ega(12), at.answer_x() - 40, at.sum_y() - 40, at.answer_x() + 40, at.sum_y() + 40), 0);
        EXPECT_GT(pic.count(ega(10), at.answer_x() - 40, at.sum_y() - 40, at.answer_x() + 40, at.sum_y() + 40), 100);
    }
}

// With the voices heard: keys typed while the sum is said are dropped, but one
// typed while "equal.voc" plays is the answer. A first run finds when each
// voice starts, so the test follows the voice pack's lengths.
TEST(AdditionGame, OnlyKeysTypedAfterTheSecondNumberIsSaidAnswer) {
    std::vector<int> d;
    addition_question(d, 1, 0, 1, great);  // 1 + 0
    std::string draws;
    for (int v : d) draws += (draws.empty() ? "" : ",") + std::to_string(v);
    auto heard = [&](const std::string& keys) {
        program_args args;
        args.keys = keys;
        args.sound = true;
        args.extra = {"--seed", "7", "--speed", "20", "--draws", draws};
        return run_program(args);
    };
    auto time_of = [](const program_run& run, const std::string& line, long from) {
        for (size_t i = 0; i < run.trace.size(); ++i)
            if (run.times[i] >= from && run.trace[i] == line) return run.times[i];
        return -1L;
    };
    const program_run probe = heard("9K6<Esc>");
    const long chosen = time_of(probe, "key 54", 0);
    const long second = time_of(probe, "voice 0.voc played", chosen);
    const long equal = time_of(probe, "voice equal.voc played", second);
    const long answer = time_of(probe, "key 27", equal);
    ASSERT_TRUE(chosen >= 0 && second > chosen && equal > second && answer > equal + 100);

    const long early = second + 50, late = (equal + answer) / 2;
    const program_run run =
        heard("9K6<after " + std::to_string(early - chosen) + ">2<after " + std::to_string(late - early) + ">1<Esc>");
    const voices_t v = game_voices(run, 2);
    ASSERT_GE(v.size(), 7u);
    EXPECT_EQ(voices_t(v.begin(), v.begin() + 7),
              (voices_t{"whatdoes.voc", "1.voc", "plus.voc", "0.voc", "equal.voc", "1.voc", "great.voc"}));
}

TEST(AdditionGame, TopDrawsMakeATenThatIsWrittenInTwoDigitsAndNotSpoken) {
    std::vector<int> d;
    addition_question(d, 1, 0, 1, great);
    addition_question(d, 2, 1, 2, great);
    addition_question(d, 1, 2, 3, great);
    // Question 4: both numbers take their rare top value, 5 + 5.
    d.push_back(32767);
    d.insert(d.end(), 5, 0);
    d.push_back(32767);
    d.insert(d.end(), 5, 0);
    d.push_back(oops);
    program_run run = run_game(
        "9K6"
        "133"
        "1<Esc>",
        d, {}, true);
    EXPECT_EQ(tail_of(game_voices(run, 2), 8), (voices_t{"whatdoes.voc", "5.voc", "plus.voc", "5.voc", "equal.voc",
                                                         "1.voc", "oops.voc", "thecorr.voc"}));
    layout at;
    picture pic = load_png(shot_before_key(run, 7));
    ASSERT_GT(pic.width, 0);
    EXPECT_GT(pic.count(ega(10), at.answer_x() - 80, at.sum_y() - 40, at.answer_x() - 1, at.sum_y() + 40), 50);
    EXPECT_GT(pic.count(ega(10), at.answer_x(), at.sum_y() - 40, at.answer_x() + 80, at.sum_y() + 40), 50);
}

TEST(AdditionGame, EscAsTheAnswerOrToStopTheKaleidoscopeEndsTheGame) {
    std::vector<int> d;
    addition_question(d, 1, 0, 1, great);
    // Esc is written after "=" for a moment, draws no encouragement and ends.
    program_run answered = run_game("9K6<Esc>", d);
    EXPECT_EQ(game_voices(answered, 2), (voices_t{"whatdoes.voc", "1.voc", "plus.voc", "0.voc", "equal.voc"}));
    program_run stopped = run_game("61<Esc>", d, {}, false, 1);  // the kaleidoscope at its period pace
    EXPECT_EQ(game_voices(stopped),
              (voices_t{"whatdoes.voc", "1.voc", "plus.voc", "0.voc", "equal.voc", "1.voc", "great.voc"}));
    EXPECT_EQ(stopped.exit_status, 3);
}

TEST(AdditionGame, AfterTenRightAnswersTheSumsAreHarder) {
    std::vector<int> d;
    std::string keys = "9K6";
    for (int q = 1; q <= 11; ++q) {
        const int first = q % 2 ? 1 : 2;
        addition_question(d, first, 1, q, great);
        keys += std::to_string(first + 1);
    }
    // Question 12: each number's first draw is still made, then 2 to 4 and 3 to 5 replace them.
    d.insert(d.end(), {32767, 0, 0, 0, 32767, 0, 0, 0, 0, great});
    keys += "5<Esc>";
    program_run run = run_game(keys, d);
    voices_t v = game_voices(run, 2);
    EXPECT_EQ(count_of(v, "whatdoes.voc"), 7);
    EXPECT_EQ(count_of(v, "great.voc"), 12);
    EXPECT_TRUE(contains_run(v, {"great.voc", "2.voc", "plus.voc", "3.voc", "equal.voc", "5.voc", "great.voc"}));
}

TEST(SubtractionGame, SecondNumberIsBoundedByTheFirstAndZeroNeedsATopDraw) {
    // 1 - 1: the second draw's top value is the only way to a result of 0.
    std::vector<int> d{0, 0, 32767, 0, great};
    program_run run = run_game("9K70<Esc>", d);
    voices_t v = game_voices(run, 2);
    ASSERT_GE(v.size(), 7u);
    EXPECT_EQ(voices_t(v.begin(), v.begin() + 7),
              (voices_t{"whatdoes.voc", "1.voc", "minus.voc", "1.voc", "equal.voc", "0.voc", "great.voc"}));
}

TEST(SubtractionGame, SixOrMoreBalloonsWrapIntoASecondRowShiftedRight) {
    std::vector<int> d;
    const int firsts[] = {1, 2, 1, 2}, seconds[] = {0, 1, 0, 0};
    for (int q = 1; q <= 4; ++q) subtraction_question(d, firsts[q - 1], seconds[q - 1], q, great);
    // Question 5: 7 - 3. Magenta balloons for the 7 (the second's dark grey
    // becomes light red), yellow ones for the 3.
    d.push_back(32767);
    const int magenta = draw_for(11, 12), grey = draw_for(6, 12);
    d.insert(d.end(), {magenta, grey, magenta, magenta, magenta, magenta, magenta});
    d.push_back(draw_for(3, 7));
    d.insert(d.end(), {32767, 32767, 32767});
    d.push_back(great);
    program_run run = run_game(
        "9K7"
        "1112"
        "4<Esc>",
        d, {}, true);
    EXPECT_EQ(count_of(game_voices(run, 2), "great.voc"), 5);

    layout at;
    picture pic = load_png(shot_before_key(run, 7));
    ASSERT_GT(pic.width, 0);
    const int upper = at.balloon_y(), lower = at.balloon_y() + 45;
    EXPECT_EQ(pic.at(15 + 40, upper), ega(13));
    EXPECT_EQ(pic.at(15 + 90, upper), ega(12));
    for (int x : {140, 190, 240}) EXPECT_EQ(pic.at(15 + x, upper), ega(13)) << x;
    for (int x : {65, 115}) EXPECT_EQ(pic.at(15 + x, lower), ega(13)) << x;
    // No third balloon in the lower row (only strings cross there).
    for (int dy : {-8, 0, 8}) EXPECT_NE(pic.at(15 + 165, lower + dy), ega(13)) << dy;
    for (int x : {340, 390, 440}) EXPECT_EQ(pic.at(15 + x, upper), ega(14)) << x;
    EXPECT_EQ(pic.count(ega(14), 15 + 470, upper - 10, 15 + 600, lower + 10), 0);
}

TEST(SubtractionGame, AfterTenRightAnswersFirstNumbersRunFromFiveAndATopDrawMakesTen) {
    std::vector<int> d;
    std::string keys = "9K7";
    for (int q = 1; q <= 11; ++q) {
        const int first = q % 2 ? 1 : 2;
        subtraction_question(d, first, 0, q, great);
        keys += std::to_string(first);
    }
    // Question 12: 5 - 5 after the ignored first draw.
    d.insert(d.end(), {32767, 0, 0, 0, 0, 0, 0, 32767, 0, 0, 0, 0, 0, great});
    keys += "0";
    // Question 13: the top draw gives ten, written ':' and never spoken; 10 - 0
    // cannot be answered with one key.
    d.insert(d.end(), {0, 32767});
    d.insert(d.end(), 10, 0);
    d.insert(d.end(), {0, oops});
    keys += "1<Esc>";
    program_run run = run_game(keys, d, {}, true);
    voices_t v = game_voices(run, 2);
    EXPECT_EQ(count_of(v, "whatdoes.voc"), 7);
    EXPECT_EQ(tail_of(v, 13), (voices_t{"great.voc", "5.voc", "minus.voc", "5.voc", "equal.voc", "0.voc", "great.voc",
                                        "minus.voc", "0.voc", "equal.voc", "1.voc", "oops.voc", "thecorr.voc"}));
    // Ten balloons: the lower row is full too.
    layout at;
    picture pic = load_png(shot_before_key(run, 3 + 13));
    ASSERT_GT(pic.width, 0);
    EXPECT_EQ(pic.at(15 + 265, at.balloon_y() + 45), ega(2));
    EXPECT_GT(pic.count(ega(10), at.answer_x() - 80, at.sum_y() - 40, at.answer_x() - 1, at.sum_y() + 40), 50);
}

}  // namespace
