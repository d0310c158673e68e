// What the four question games share: the last value drawn, which every game
// avoids for its next first value, across visits and across games.
#include <gtest/gtest.h>

#include "games_support.h"

namespace {

using voices_t = std::vector<std::string>;

TEST(QuestionGames, FirstValueOfAVisitAvoidsTheLastPickOfAnyGame) {
    std::vector<int> d;
    // Find the number asks 1; Esc answers it.
    d.insert(d.end(), {0, 0, 0});
    // Counting: 1 is drawn and rejected, then 3; '0' is wrong and the three are counted.
    d.insert(d.end(), 10, 0);
    d.insert(d.end(), {0, 32767, 0, 0, 0, draw_for(2, 4), 0});
    // Addition: 3 is rejected, then 1 + 0; Esc answers it.
    d.insert(d.end(), {32767, 0, 0, 0});
    // Subtraction: 1 is rejected, then 2 - 0; Esc answers it.
    d.insert(d.end(), {0, draw_for(1, 2), 0, 0, 0});
    // Find the number again: 2 is rejected, then 1.
    d.insert(d.end(), {draw_for(1, 2), 0, 0, 0});
    program_run run = run_game(
        "9K"
        "4<Esc>"
        "5<Space>0<Esc>"
        "6<Esc>"
        "7<Esc>"
        "4<Esc>",
        d);

    EXPECT_EQ(game_voices(run, 2), (voices_t{"find.voc", "1.voc"}));
    EXPECT_EQ(game_voices(run, 3),
              (voices_t{"count.voc", "1.voc", "2.voc", "3.voc", "4.voc", "5.voc", "6.voc", "7.voc", "8.voc", "9.voc",
                        "HOWMANY.voc", "0.voc", "oops.voc", "thecorr.voc", "1.voc", "2.voc", "3.voc"}));
    EXPECT_EQ(game_voices(run, 4), (voices_t{"whatdoes.voc", "1.voc", "plus.voc", "0.voc", "equal.voc"}));
    EXPECT_EQ(game_voices(run, 5), (voices_t{"whatdoes.voc", "2.voc", "minus.voc", "0.voc", "equal.voc"}));
    EXPECT_EQ(game_voices(run, 6), (voices_t{"find.voc", "1.voc"}));
}

}  // namespace
