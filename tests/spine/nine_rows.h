// The menu of nine activities the exact layouts were measured with, as a
// table of the tests' own: a test that pins where each entry is drawn sets
// it, so a new row in the program's table moves none of its numbers. Tests
// of the program's own menu take its size and boxes from program_activities.
#pragma once
#include <gtest/gtest.h>

#include "spine/activity_table.h"

inline constexpr activity nine_rows[] = {
    {'1', "KEYBOARD BANGER", "1-4", keyboard_banger, {}, touch_wait::any_key},
    {'2', "123 SONG", "ALL", number_song, {"CHILD'S", " VOICE"}, touch_wait::any_key},
    {'3', "PHONE NUMBER", "2-5", phone_numbers, {}, touch_wait::any_key},
    {'4', "FIND THE NUMBER", "3-6", find_the_number},
    {'5', "EASY COUNTING", "3-6", easy_counting},
    {'6', "ADDITION GAME", "4-7", addition_game},
    {'7', "SUBTRACT. GAME", "4-7", subtraction_game},
    {'8', "EASY DRAW II", "ALL", easy_draw, {}, touch_wait::board},
    {'9', "ADULT CONTROL", nullptr, adult_control, {}, touch_wait::adult},
};

// The program's table back after each test, whatever the test set.
class menu_table_test : public ::testing::Test {
protected:
    void TearDown() override { set_menu_activities(program_activities); }
};

// The nine rows for the whole test.
class nine_row_menu_test : public menu_table_test {
protected:
    void SetUp() override { set_menu_activities(nine_rows); }
};
