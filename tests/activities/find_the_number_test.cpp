// Find the number, played through the program with key scripts and served
// random draws.
#include <gtest/gtest.h>

#include <algorithm>

#include "games_support.h"

namespace {

using voices_t = std::vector<std::string>;

const int great = draw_for(1, 10);  // praise "great.voc"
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
    const struct {
        int draw;
        char digit;
    } cases[] = {
        {0, '1'}, {16383, '1'}, {16384, '2'}, {32766, '2'}, {32767, '3'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        program_run run = run_game(std::string("4") + c.digit + "<Esc>", {c.draw, 0, great});
        voices_t v = game_voices(run);
        ASSERT_GE(v.size(), 4u);
        EXPECT_EQ(voices_t(v.begin(), v.begin() + 4),
                  (voices_t{"find.voc", digit_voice(c.digit), "great.voc", "find.voc"}));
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

TEST(FindTheNumber, AWrongKeyDiscardsTheKeysTypedWithIt) {
    // Esc typed together with a wrong key is dropped with it: the game goes on.
    std::vector<int> d;
    question(d, '1', 1, tryagain);
    question(d, '2', 2, great);
    program_run run = run_game("4a<after 0><Esc>2<Esc>", d);
    voices_t v = game_voices(run);
    ASSERT_GE(v.size(), 6u);
    EXPECT_EQ(voices_t(v.begin(), v.begin() + 6),
              (voices_t{"find.voc", "1.voc", "tryagain.voc", "find.voc", "2.voc", "great.voc"}));
}

TEST(FindTheNumber, TopDrawAtFullLevelAsksAColonThatNoKeyAnswers) {
    std::vector<int> d;
    for (int q = 1; q <= 7; ++q) question(d, q % 2 ? '1' : '2', q, great);
    d.insert(d.end(), {32767, 0, oops});  // the eighth question, at level 9
    program_run run = run_game(
        "41212121"
        "9<Esc>",
        d);
    voices_t v = game_voices(run);
    // Seven right answers end the spoken prompt; the colon is not spoken and
    // '9' is a miss.
    EXPECT_EQ(count_of(v, "find.voc"), 7);
    EXPECT_TRUE(contains_run(v, {"1.voc", "great.voc", "oops.voc"}));
    EXPECT_EQ(count_of(v, "great.voc"), 7);
}

TEST(FindTheNumber, EscEndsTheGameWhetherAnsweredOrDuringTheFlight) {
    const struct {
        const char* keys;
        voices_t voices;
    } cases[] = {
        {"4<Esc>", {"find.voc", "1.voc"}},                           // as the answer: no encouragement
        {"41<after 30><Esc>", {"find.voc", "1.voc", "great.voc"}},   // during the fly-up
        {"42<after 30><Esc>", {"find.voc", "1.voc", "almost.voc"}},  // during the fall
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
    program_run run = run_game(
        "4<after 100>7"
        "1<Esc>",
        {0, 0, great});
    voices_t v = game_voices(run);
    ASSERT_GE(v.size(), 3u);
    EXPECT_EQ(voices_t(v.begin(), v.begin() + 3), (voices_t{"find.voc", "1.voc", "great.voc"}));
}

TEST(FindTheNumber, ThirtyFirstRightAnswerEarnsTheRewardAndACleanBoard) {
    std::vector<int> d;
    std::string keys = "4";
    for (int q = 1; q <= 33; ++q) {
        const char digit = q % 2 ? '1' : '2';
        question(d, digit, q, great, 2);  // colour 11
        keys += q < 33 ? std::string(1, digit) : "<Esc>";
    }
    program_run run = run_game(keys, d, {}, true);
    voices_t v = game_voices(run);
    EXPECT_EQ(count_of(v, "great.voc"), 32);
    EXPECT_EQ(count_of(v, "clap.voc"), 1);
    // Applause comes with the fifteenth right answer, the reward after the 31st.
    size_t clap = std::find(v.begin(), v.end(), "clap.voc") - v.begin();
    EXPECT_EQ(std::count(v.begin(), v.begin() + static_cast<long>(clap), "great.voc"), 14);
    EXPECT_TRUE(contains_run(v, {"1.voc", "great.voc", "super.voc", "waytogo.voc", "find.voc", "2.voc"}));
    // The prompt is spoken for the first seven questions and again after the reward.
    EXPECT_EQ(count_of(v, "find.voc"), 9);
    EXPECT_FALSE(trace_lines(run, "tone 5000").empty());

    // The reward cleared both rows: at the 33rd question the 32nd right
    // answer stands alone at the start of the top row.
    picture pic = load_png(shot_before_key(run, 33));
    ASSERT_EQ(pic.width, 640);
    const int left = 15, top = 26;
    EXPECT_GT(pic.count(ega(11), left + 30 - 12, top + 15 - 12, left + 30 + 12, top + 15 + 12), 20);
    EXPECT_EQ(pic.count(ega(11), left + 60 - 12, top, left + 600, top + 40 + 12), 0);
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

TEST(FindTheNumber, RowsSitLowerOnHercules) {
    struct screen {
        const char* adapter;
        int max_y;
        uint32_t digit;
        int right_y, miss_y;
    };
    const screen screens[] = {
        {"ega", 349, ega(9), 15, 349 - 50},
        {"herc", 347, 0xFFFFFF, 20, 347 - 60},
    };
    // A right '1', a missed '2', and the third question waiting.
    std::vector<int> d;
    question(d, '1', 1, great);
    question(d, '2', 2, tryagain);
    question(d, '1', 3, great);
    for (const auto& s : screens) {
        SCOPED_TRACE(s.adapter);
        program_run run = run_game("419<Esc>", d, {"--adapter", s.adapter}, true);
        picture pic = load_png(shot_before_key(run, 3));
        ASSERT_GT(pic.width, 0);
        // The middle row of each digit's pixels, in the column at x = 30.
        auto middle_row = [&](int top, int bottom) {
            long sum = 0, n = 0;
            for (int y = top; y <= bottom; ++y)
                for (int x = 15 + 30 - 12; x <= 15 + 30 + 12; ++x)
                    if (pic.at(x, y) == s.digit) sum += y, ++n;
            return n ? static_cast<double>(sum) / n : -100.0;
        };
        EXPECT_NEAR(middle_row(26 + s.right_y - 13, 26 + s.right_y + 13), 26 + s.right_y, 2.5);
        EXPECT_NEAR(middle_row(26 + s.miss_y - 13, 26 + s.miss_y + 13), 26 + s.miss_y, 2.5);
    }
}

TEST(FindTheNumber, BoardIsReadableAndErasedOnTwoColourScreens) {
    // A right '1', a missed '2', then '1' again: its board must look as the
    // first one did, with no strokes of the '2' left over.
    std::vector<int> d;
    question(d, '1', 1, great);
    question(d, '2', 2, tryagain);
    question(d, '1', 3, great);
    const struct {
        const char* adapter;
        bool strokes_on_screen;
    } screens[] = {
        {"herc", true}, {"egamono", true}, {"cga", false},  // CGA's 200 rows clip the strokes
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.adapter);
        program_run run = run_game("419<Esc>", d, {"--adapter", s.adapter}, true);
        picture first = load_png(shot_before_key(run, 1)), again = load_png(shot_before_key(run, 3));
        ASSERT_GT(first.width, 0);
        ASSERT_GT(again.width, 0);
        // The digit stands black in the first white tile.
        EXPECT_GT(first.count(0x000000, 120 + 4, 81 + 4, 170 - 4, 131 - 4), 40);
        if (s.strokes_on_screen) {
            const int white = first.count(0xFFFFFF, 110, 240, 600, 298);
            EXPECT_GT(white, 100);
            EXPECT_EQ(again.count(0xFFFFFF, 110, 240, 600, 298), white);
        }
    }
}

}  // namespace
