// The activities the main menu offers: one row each. The menu's entries, its
// age column, its prompt, the click boxes, the pressed entry and the dispatch
// all come from the rows, so a new activity is a row here and its own file.
#pragma once
#include <span>

#include "activities/activities.h"
#include "language/language.h"
#include "platform/input/touch_wait.h"
#include "settings/adult_control.h"

struct activity {
    char key;           // what the child types, and what the entry shows
    const char* label;  // the entry's text after "<key> - "
    const char* ages;   // who it is for, on the colour menu; nullptr for none
    void (*run)();
    const char* note[2] = {};              // two lines in the entry's spare room on the colour menu
    touch_wait touch = touch_wait::digit;  // what a finger gives it: the digit pad, taps as keys, the pen
};

inline constexpr activity program_activities[] = {
    {'1', N_("KEYBOARD BANGER"), "1-4", keyboard_banger, {}, touch_wait::any_key},
    {'2', N_("123 SONG"), N_("ALL"), number_song, {N_("CHILD'S"), N_(" VOICE")}, touch_wait::any_key},
    {'3', N_("PHONE NUMBER"), "2-5", phone_numbers, {}, touch_wait::any_key},
    {'4', N_("FIND THE NUMBER"), "3-6", find_the_number},
    {'5', N_("EASY COUNTING"), "3-6", easy_counting},
    {'6', N_("ADDITION GAME"), "4-7", addition_game},
    {'7', N_("SUBTRACT. GAME"), "4-7", subtraction_game},
    {'8', N_("EASY DRAW II"), N_("ALL"), easy_draw, {}, touch_wait::board},
    {'9', N_("ADULT CONTROL"), nullptr, adult_control, {}, touch_wait::adult},
};

// The rows the menu shows and runs from now on, followed by its Esc entry;
// the table must outlive its use.
void set_menu_activities(std::span<const activity> table);
// The row for a key as read from the menu (already upper-cased), or nullptr.
const activity* activity_for_key(char key);
