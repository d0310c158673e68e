/*
 * Checks that the levels of the four games survive being written as text and read again, and that
 * a line not exactly in the program's form changes nothing.
 */
#include "progress/game_levels.h"

#include <gtest/gtest.h>

namespace {

TEST(GameLevels, TheFileReadsBackAsWrittenAndOnlyItsOwnLinesCount) {
    game_levels set;
    // Places 0 to 3 are find the number, easy counting, addition and subtraction. A game at 0 gets
    // no line, so the empty set is an empty text.
    set.highest[0] = 5;
    set.highest[2] = 9;
    const std::string text = format_game_levels(set);
    EXPECT_EQ(text, "find the number 5\naddition 9\n");
    EXPECT_EQ(parse_game_levels(text), set);
    EXPECT_EQ(format_game_levels(game_levels{}), "");

    // 0 stands for no level. 10 is out of range, and the doubled space in the third text is enough
    // to refuse its line.
    const struct {
        const char* text;
        int find, counting, addition, subtraction;
    } cases[] = {
        {"", 0, 0, 0, 0},
        {"easy counting 3\r\nsubtraction 4\r\n", 0, 3, 0, 4},     // a file a text editor saved
        {"find the number 1\nfind the number 10\n", 0, 0, 0, 0},  // out of range
        {"find the number  5\nfind 5\naddition 7", 0, 0, 7, 0},   // the last line without its end
        {"find the number 4\nfind the number 6\n", 6, 0, 0, 0},   // the last word counts
        {"FIND THE NUMBER 4\nsubtraction x\n", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const game_levels got = parse_game_levels(c.text);
        EXPECT_EQ(got.highest[0], c.find) << c.text;
        EXPECT_EQ(got.highest[1], c.counting) << c.text;
        EXPECT_EQ(got.highest[2], c.addition) << c.text;
        EXPECT_EQ(got.highest[3], c.subtraction) << c.text;
    }
}

}  // namespace
