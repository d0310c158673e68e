// Find the number, played through the program with key scripts and served
// random draws.
#include <gtest/gtest.h>

#include <algorithm>

#include "games_support.h"

namespace {

using voices_t = std::vector<std::string>;

const int great = draw_for(1, 10);   // praise "great.voc"
const int tryagain = draw_for(0, 4);
const int almost = draw_for(1, 4);
const int oops = draw_for(2, 4);

std::string digit_voice(char digit) { return std::string(1, digit) + ".voc"; }

// The digit range widens by one each question up to 1 to 9.
int level_of(int question) { return std::min(question + 1, 9); }

// The draws of one question: its digit, its colour (9 + colour_step) and the
// praise or encouragement that follows the answer.
void question(std::vector<int>& d, char digit, int number, int feedback, int colour_step = 0) {
    d.push_back(draw_for(digit - '1', level_of(number)));
    d.push_back(draw_for(colour_step, 7));
    d.push_back(feedback);
}

TEST(FindTheNumber, FirstQuestionAsksOneOrTwoAndPraisesTheRightKey) {
    const struct { int draw; char digit; } cases[] = {
        {0, '1'}, {16383, '1'}, {16384, '2'}, {32766, '2'}, {32767, '3'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        program_run run = run_game(std::string("4") + c.digit + "<Esc>", {c.draw, 0, great});
        voices_t v = game_voices(run);
        ASSERT_GE(v.size(), 4u);
        EXPECT_EQ(voices_t(v.begin(), v.begin() + 4), (voices_t{"find.voc", digit_voice(c.digit), "great.voc", "find.voc"}));
        // Esc as the answer ends the game without an encouragement.
        EXPECT_LE(v.size(), 5u);
    }
}

TEST(FindTheNumber, NeverAsksTheSameDigitTwiceInARow) {
    // The second question draws '1' again, which is rejected; the redraw gives '4'.
    std::vector<int> d{0, 0, great, 0, 32767, 0, great};
    program_run run = run_game("414<Esc>", d);
    voices_t v = game_voices(run);
    ASSERT_GE(v.size(), 7u);
    EXPECT_EQ(voices_t(v.begin(), v.begin() + 7),
              (voices_t{"find.voc", "1.voc", "great.voc", "find.voc", "4.voc", "great.voc", "find.voc"}));
}

TEST(FindTheNumber, WrongKeysAreMissesWithEncouragement) {
    std::vector<int> d;
    question(d, '1', 1, tryagain);  // answered '0'
    question(d, '2', 2, almost);    // answered with a function key
    question(d, '1', 3, oops);      // answered with a letter
    question(d, '2', 4, great);     // answered right
    program_run run = run_game("40<F1>a2<Esc>", d);
    voices_t v = game_voices(run);
    ASSERT_GE(v.size(), 12u);
    EXPECT_EQ(voices_t(v.begin(), v.begin() + 12),
              (voices_t{"find.voc", "1.voc", "tryagain.voc", "find.voc", "2.voc", "almost.voc", "find.voc", "1.voc",
                        "oops.voc", "find.voc", "2.voc", "great.voc"}));
}

TEST(FindTheNumber, TopDrawAtFullLevelAsksAColonThatNoKeyAnswers) {
    std::vector<int> d;
    for (int q = 1; q <= 7; ++q) question(d, q % 2 ? '1' : '2', q, great);
    d.insert(d.end(), {32767, 0, oops});  // the eighth question, at level 9
    program_run run = run_game("41212121" "9<Esc>", d);
    voices_t v = game_voices(run);
    // Seven right answers end the spoken prompt; the colon is not spoken and
    // '9' is a miss.
    EXPECT_EQ(count_of(v, "find.voc"), 7);
    EXPECT_TRUE(contains_run(v, {"1.voc", "great.voc", "oops.voc"}));
    EXPECT_EQ(count_of(v, "great.voc"), 7);
}

TEST(FindTheNumber, EscEndsTheGameWhetherAnsweredOrDuringTheFlight) {
    const struct { const char* keys; voices_t voices; } cases[] = {
        {"4<Esc>", {"find.voc", "1.voc"}},                          // as the answer: no encouragement
        {"41<after 30><Esc>", {"find.voc", "1.voc", "great.voc"}},  // during the fly-up
        {"42<after 30><Esc>", {"find.voc", "1.voc", "almost.voc"}}, // during the fall
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const int feedback = c.voices.size() == 3 && c.voices[2] == "great.voc" ? great : almost;
        program_run run = run_game(c.keys, {0, 0, feedback, 0, 0, great});
        EXPECT_EQ(game_voices(run), c.voices);
        EXPECT_EQ(run.exit_status, 3);
    }
}

TEST(FindTheNumber, KeysPressedDuringTheFlyInDoNotAnswer) {
    program_run run = run_game("4<after 100>7" "1<Esc>", {0, 0, great});
    voices_t v = game_voices(run);
    ASSERT_GE(v.size(), 3u);
    EXPECT_EQ(voices_t(v.begin(), v.begin() + 3), (voices_t{"find.voc", "1.voc", "great.voc"}));
}

TEST(FindTheNumber, ThirtyFirstRightAnswerEarnsTheRewardAndACleanBoard) {
    std::vector<int> d;
    std::string keys = "4";
    for (int q = 1; q <= 32; ++q) {
        const char digit = q % 2 ? '1' : '2';
        question(d, digit, q, great, 2);  // colour 11
        keys += q < 32 ? std::string(1, digit) : "<Esc>";
    }
    program_run run = run_game(keys, d, {}, true);
    voices_t v = game_voices(run);
    EXPECT_EQ(count_of(v, "great.voc"), 31);
    EXPECT_EQ(count_of(v, "clap.voc"), 1);
    // Applause comes with the fifteenth right answer, the reward after the 31st.
    size_t clap = std::find(v.begin(), v.end(), "clap.voc") - v.begin();
    EXPECT_EQ(std::count(v.begin(), v.begin() + clap, "great.voc"), 14);
    EXPECT_TRUE(contains_run(v, {"1.voc", "great.voc", "super.voc", "waytogo.voc", "find.voc", "2.voc"}));
    // The prompt is spoken for the first seven questions and again after the reward.
    EXPECT_EQ(count_of(v, "find.voc"), 8);
    EXPECT_FALSE(trace_lines(run, "tone ").empty());

    // The 32nd question: the rows start again with one digit at the far left.
    const size_t menu_keys = 1;
    picture pic = load_png(shot_before_key(run, menu_keys + 31));
    ASSERT_EQ(pic.width, 640);
    const int left = 15, top = 26;
    EXPECT_GT(pic.count(ega(11), left + 30 - 12, top + 15 - 12, left + 30 + 12, top + 15 + 12), 0);
    EXPECT_EQ(pic.count(ega(11), left + 60 - 12, top + 3, left + 600, top + 15 + 12), 0);
    EXPECT_EQ(pic.count(ega(11), left, top + 40 - 12, left + 600, top + 40 + 12), 0);
}

TEST(FindTheNumber, MissRowRunsPastTheRightEdgeAndIsClipped) {
    std::vector<int> d;
    std::string keys = "4";
    for (int q = 1; q <= 21; ++q) {
        question(d, q % 2 ? '2' : '1', q, tryagain, 1);  // colour 10
        keys += "9";
    }
    question(d, '1', 22, tryagain, 1);
    keys += "<Esc>";
    program_run run = run_game(keys, d, {}, true);
    EXPECT_EQ(count_of(game_voices(run), "tryagain.voc"), 21);

    picture pic = load_png(shot_before_key(run, 1 + 21));
    ASSERT_EQ(pic.width, 640);
    const int row = 26 + 349 - 50;  // y = max_y - 50 within the inner viewport
    // The 20th miss stands at the edge and is cut there; the 21st would fall
    // on the frame and beyond, and nothing of it may show.
    EXPECT_GT(pic.count(ega(10), 600, row - 12, 624, row + 12), 0);
    EXPECT_EQ(pic.count(ega(10), 625, row - 12, 639, row + 12), 0);
    // And the row does not wrap back to the left.
    EXPECT_GT(pic.count(ega(10), 15 + 18, row - 12, 15 + 42, row + 12), 0);
    EXPECT_EQ(pic.count(ega(10), 15, row + 13, 624, 339), 0);
}

}  // namespace
