// Easy counting, played through the program with key scripts and served
// random draws. "9K" first switches the kaleidoscope off where a test does not
// want it.
#include <gtest/gtest.h>

#include <algorithm>

#include "games_support.h"

namespace {

using voices_t = std::vector<std::string>;

const int great = draw_for(1, 10);
const int oops = draw_for(2, 4);
const voices_t opening_voices{"count.voc", "1.voc", "2.voc", "3.voc", "4.voc",
                              "5.voc",     "6.voc", "7.voc", "8.voc", "9.voc"};

voices_t counted(int n) {
    voices_t v;
    for (int k = 1; k <= n; ++k) v.push_back(std::to_string(k) + ".voc");
    return v;
}

voices_t join(std::initializer_list<voices_t> parts) {
    voices_t out;
    for (const voices_t& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Nine balloon colours and the colour of the counted numbers.
std::vector<int> opening_draws() { return std::vector<int>(10, 0); }

int level_of(int question) { return std::min(question + 1, 9); }

// The draws of a question answered right: the count and its balloons, then the praise.
void right_question(std::vector<int>& d, int count, int number) {
    d.push_back(draw_for(count - 1, level_of(number)));
    d.insert(d.end(), static_cast<size_t>(count), 0);
    d.push_back(great);
}

TEST(EasyCounting, OpeningCountsNineThenTheFirstQuestionShowsOneOrTwo) {
    const struct {
        int draw;
        char count;
    } cases[] = {{0, '1'}, {32766, '2'}, {32767, '3'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        std::vector<int> d = opening_draws();
        d.push_back(c.draw);
        d.insert(d.end(), static_cast<size_t>(c.count - '0'), 0);
        d.push_back(great);
        program_run run = run_game(std::string("9K5<Space>") + c.count + "<Esc>", d);
        // The key is spoken back and praised; Esc as the next answer ends the
        // game without encouragement or counting.
        EXPECT_EQ(
            game_voices(run, 2),
            join({opening_voices, {"HOWMANY.voc", std::string(1, c.count) + ".voc", "great.voc", "HOWMANY.voc"}}));
    }
}

TEST(EasyCounting, WrongAnswerIsSpokenBackAndTheBalloonsAreCountedAloud) {
    const struct {
        const char* key;
        voices_t spoken;
    } cases[] = {
        {"0", {"0.voc"}},  // no question shows 0 balloons
        {"a", {}},         // letters are not spoken back
        {"<F1>", {}},      // nor function keys, whose second code does not answer the next prompt
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<int> d = opening_draws();
        d.insert(d.end(), {32767, 0, 0, 0, oops, 0});  // three balloons
        // Esc at "PRESS ANY KEY TO CONTINUE" ends the game.
        program_run run = run_game(std::string("9K5<Space>") + c.key + "<Esc>", d);
        EXPECT_EQ(game_voices(run, 2),
                  join({opening_voices, {"HOWMANY.voc"}, c.spoken, {"oops.voc", "thecorr.voc"}, counted(3)}));
    }
}

TEST(EasyCounting, EscAtTheStartOrToStopTheKaleidoscopeEndsTheGame) {
    std::vector<int> d = opening_draws();
    d.insert(d.end(), {32766, 0, 0, great});  // two balloons, answered right
    program_run at_start = run_game("5<Esc>", opening_draws());
    EXPECT_EQ(game_voices(at_start), opening_voices);

    // At the period pace the kaleidoscope runs long enough for a key to stop
    // it; the keys before wait out the opening and the first screen.
    program_run stopped = run_game("5<after 8000><Space><after 2000>2<Esc>", d, {}, false, 1);
    EXPECT_EQ(game_voices(stopped), join({opening_voices, {"HOWMANY.voc", "2.voc", "great.voc"}}));

    // Any other key stops the kaleidoscope and goes on to the next question.
    program_run goes_on = run_game("5<after 8000><Space><after 2000>2<Space><Esc>", d, {}, false, 1);
    EXPECT_EQ(count_of(game_voices(goes_on), "HOWMANY.voc"), 2);
    EXPECT_EQ(goes_on.exit_status, 3);
}

TEST(EasyCounting, AfterTenRightAnswersCountsRunFromFourAndATopDrawShowsNine) {
    std::vector<int> d = opening_draws();
    std::string keys = "9K5<Space>";
    for (int q = 1; q <= 11; ++q) {
        const int count = q % 2 ? 1 : 2;
        right_question(d, count, q);
        keys += std::to_string(count);
    }
    // Question 12: the first draw is still made, then 4 to 9 replaces it.
    d.insert(d.end(), {0, 0, 0, 0, 0, 0, oops, 0});
    keys += "0<Space>";
    // Question 13: the top replacement draw gives nine balloons that no key matches.
    d.insert(d.end(), {0, 32767});
    d.insert(d.end(), 9, 0);
    d.insert(d.end(), {oops, 0});
    keys += "9<Esc>";
    program_run run = run_game(keys, d);
    voices_t v = game_voices(run, 2);
    EXPECT_EQ(count_of(v, "HOWMANY.voc"), 7);  // only while fewer than seven are right
    EXPECT_EQ(count_of(v, "great.voc"), 11);
    const voices_t tail =
        join({{"0.voc", "oops.voc", "thecorr.voc"}, counted(4), {"9.voc", "oops.voc", "thecorr.voc"}, counted(9)});
    ASSERT_GE(v.size(), tail.size());
    EXPECT_EQ(voices_t(v.end() - static_cast<long>(tail.size()), v.end()), tail);
}

TEST(EasyCounting, BalloonsBackdropAndPromptsSuitTheAdapter) {
    // The start prompt, after the opening count: balloon 1 is centred at
    // (115 + x_shift, 86) on the screen, in colour 2, with the number 1 on it.
    struct screen {
        const char* adapter;
        int height, shift;
        bool two_colour, flat, rays, prompt_at_top;
    };
    const screen screens[] = {
        {"ega", 350, 0, false, false, true, false},
        {"cga", 200, 0, true, true, false, true},
        {"herc", 348, 40, true, false, false, false},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.adapter);
        program_run run = run_game("5<Esc>", opening_draws(), {"--adapter", s.adapter}, true);
        picture pic = load_png(shot_before_key(run, 1));
        ASSERT_EQ(pic.height, s.height);
        const int x = 115 + s.shift, y = 86;
        const uint32_t balloon = s.two_colour ? 0xFFFFFF : ega(2);
        EXPECT_EQ(pic.at(x - 30, y), balloon);
        EXPECT_EQ(pic.at(x - 20, y + 12), balloon);
        EXPECT_EQ(pic.at(x, y + 28) == balloon, !s.flat);
        // The number on the balloon: yellow, or cut out in black.
        const uint32_t number = s.two_colour ? 0x000000 : ega(14);
        EXPECT_GT(pic.count(number, x - 10, y - 7, x + 14, y + 15), 10);
        // The rays fill the corners where they are drawn.
        const uint32_t rays = s.two_colour ? 0xFFFFFF : ega(1);
        const int ray_top = s.height == 200 ? 126 : 256;
        EXPECT_EQ(pic.count(rays, 600, ray_top, 620, ray_top + 40) > 50, s.rays);
        const int prompt_y = s.prompt_at_top ? 26 + 20 : 26 + s.height - 1 - 40;
        EXPECT_GT(pic.count(s.two_colour ? 0xFFFFFF : ega(14), 220, prompt_y - 4, 480, prompt_y + 3), 20);
    }
}

TEST(EasyCounting, ADarkGreyDrawGivesEachBalloonItsOwnColour) {
    // Every balloon of the opening draws dark grey, which no balloon is shown in.
    std::vector<int> d(9, draw_for(6, 12));
    d.push_back(0);
    program_run run = run_game("5<Esc>", d, {}, true);
    picture pic = load_png(shot_before_key(run, 1));
    ASSERT_EQ(pic.width, 640);
    const struct {
        int x, y, colour;
    } balloons[] = {
        {100, 60, 12}, {200, 60, 11},  {300, 60, 12}, {400, 60, 4},   {500, 60, 12},
        {150, 127, 9}, {250, 127, 12}, {350, 127, 4}, {450, 127, 10},
    };
    for (const auto& b : balloons) {
        SCOPED_TRACE(b.x);
        // Left of the number written on it, inside the balloon.
        EXPECT_EQ(pic.at(15 + b.x - 28, 26 + b.y), ega(b.colour));
    }
}

}  // namespace
