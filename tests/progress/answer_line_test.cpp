#include "progress/answer_line.h"

#include <gtest/gtest.h>

namespace {

// A time that does not parse is reported as a failure but does not stop the test.
std::time_t at(const char* local) {
    std::time_t t = 0;
    EXPECT_TRUE(parse_when(local, &t)) << local;
    return t;
}

answer make(question_game game, int first, int second, int expected, char pressed, int ms) {
    answer a;
    a.when = at("2026-12-21 16:05:09");
    a.game = game;
    a.first = static_cast<int8_t>(first);
    a.second = static_cast<int8_t>(second);
    a.expected = static_cast<int8_t>(expected);
    a.pressed = pressed;
    // The bound of 9 is needed because one key types one digit: for 11, '0' + 11 is ';', which
    // must not count as right. With 7 expected, '7' is right and '9' is wrong.
    a.right = expected <= 9 && pressed == '0' + expected;
    a.milliseconds = ms;
    return a;
}

TEST(AnswerLine, EachGameWritesItsLineAndReadsItBack) {
    // Games that ask for a single number pass 0 as the second operand, and their question field
    // shows only the first: 7, not a sum.
    const struct {
        answer a;
        const char* line;
    } cases[] = {
        {make(question_game::find_the_number, 7, 0, 7, '7', 2350),
         "2026-12-21 16:05:09,find the number,7,7,7,right,2350\n"},
        {make(question_game::find_the_number, 6, 0, 6, '9', 800),
         "2026-12-21 16:05:09,find the number,6,6,9,wrong,800\n"},
        // The rare digit after 9 that no key answers.
        {make(question_game::find_the_number, 10, 0, 10, '?', 0),
         "2026-12-21 16:05:09,find the number,10,10,?,wrong,0\n"},
        {make(question_game::easy_counting, 5, 0, 5, 'Q', 12), "2026-12-21 16:05:09,easy counting,5,5,Q,wrong,12\n"},
        {make(question_game::addition, 3, 4, 7, '7', 1999), "2026-12-21 16:05:09,addition,3 + 4,7,7,right,1999\n"},
        {make(question_game::addition, 5, 6, 11, '1', 40), "2026-12-21 16:05:09,addition,5 + 6,11,1,wrong,40\n"},
        {make(question_game::subtraction, 7, 2, 5, '5', 100), "2026-12-21 16:05:09,subtraction,7 - 2,5,5,right,100\n"},
        {make(question_game::subtraction, 4, 4, 0, '0', 100), "2026-12-21 16:05:09,subtraction,4 - 4,0,0,right,100\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_answer(c.a), c.line);
        answer back;
        std::string_view line = c.line;
        // parse_answer takes a line without its newline, while format_answer ends with one. Only
        // the view is shortened; the literal stays as it is.
        line.remove_suffix(1);
        ASSERT_TRUE(parse_answer(line, &back)) << c.line;
        // Comparing whole answers also covers what the text holds indirectly, such as the two
        // operands inside "3 + 4".
        EXPECT_EQ(back, c.a) << c.line;
    }
}

// Anything but a line as the program writes it is no answer: a reader that
// took it would count what never happened.
TEST(AnswerLine, WhatIsNoAnswerLineIsRefused) {
    const char* refused[] = {
        "when,game,question,answer,pressed,result,milliseconds",
        "",
        "2026-12-21 16:05:09,find the number,7,7,7,right",       // cut short
        "2026-12-21 16:05:09,find the number,7,7,7,right,",      // cut in the last field
        "2026-12-21 16:05:09,find the number,7,7,7,right,23,5",  // a field too many
        "21/12/2026 16:05,find the number,7,7,7,right,2350",     // a spreadsheet's own dates
        "2026-13-21 16:05:09,find the number,7,7,7,right,2350",
        "2026-12-21 16:05:09,find the numbers,7,7,7,right,2350",
        "2026-12-21 16:05:09,find the number,7,8,7,right,2350",  // the answer is not the number asked
        "2026-12-21 16:05:09,find the number,7,7,7,wrong,2350",  // the right key counted wrong
        "2026-12-21 16:05:09,find the number,7,7,6,right,2350",  // a wrong key counted right
        "2026-12-21 16:05:09,find the number,7,7,q,wrong,2350",  // letters are kept upper-case
        "2026-12-21 16:05:09,find the number,7,7,,wrong,2350",
        "2026-12-21 16:05:09,addition,3+4,7,7,right,2350",
        "2026-12-21 16:05:09,addition,3 + 4,8,8,right,2350",
        "2026-12-21 16:05:09,addition,3 - 4,7,7,right,2350",
        "2026-12-21 16:05:09,subtraction,2 - 4,0,0,right,2350",  // never below 0
        "2026-12-21 16:05:09,find the number,-7,-7,?,wrong,2350",
        "2026-12-21 16:05:09,find the number,99,99,?,wrong,2350",
        "2026-12-21 16:05:09,find the number,7,7,7,right,-5",
        "2026-12-21 16:05:09,find the number,7,7,7,right,1234567890",
        "2026-12-21 16:05:09,find the number,7,7,7,right,2350\r\r",
        "\"2026-12-21 16:05:09,find the number,7,7,7,right,2350",     // a quote never closed
        "\"2026-12-21 16:05:09\"x,find the number,7,7,7,right,2350",  // runs on past its quote
        "2026-12-21 16:05:09,\"find the number\",\"7\",7,7,right,\"2350\"\"\"",
    };
    for (const char* line : refused) {
        answer a;
        EXPECT_FALSE(parse_answer(line, &a)) << line;
    }
}

// A spreadsheet's save: CRLF line ends, and any field in double quotes
// (a doubled quote inside one is a quote).
TEST(AnswerLine, ASpreadsheetsSaveReadsAsWritten) {
    answer written;
    ASSERT_TRUE(parse_answer("2026-12-21 16:05:09,addition,3 + 4,7,7,right,2350", &written));
    const char* saved[] = {
        "2026-12-21 16:05:09,addition,3 + 4,7,7,right,2350\r",
        "\"2026-12-21 16:05:09\",\"addition\",\"3 + 4\",7,7,\"right\",2350\r",
        "\"2026-12-21 16:05:09\",\"addition\",\"3 + 4\",\"7\",\"7\",\"right\",\"2350\"",
    };
    for (const char* line : saved) {
        answer a;
        EXPECT_TRUE(parse_answer(line, &a)) << line;
        EXPECT_EQ(a, written) << line;
    }
    answer a;
    EXPECT_FALSE(parse_answer("2026-12-21 16:05:09,\"find \"\"the\"\" number\",7,7,7,right,2350", &a));
}

TEST(AnswerLine, KeysAreKeptAsDigitsLettersOrOther) {
    EXPECT_EQ(pressed_as_kept('4'), '4');
    EXPECT_EQ(pressed_as_kept('q'), 'Q');
    EXPECT_EQ(pressed_as_kept('Q'), 'Q');
    for (int key : {0, int(','), int('"'), int('='), int('+'), int('-'), int('@'), int(' '), 13, 200, -1})
        EXPECT_EQ(pressed_as_kept(key), PRESSED_OTHER) << key;
}

}  // namespace
