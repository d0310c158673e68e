#pragma once

// What the child answered to "WOULD YOU LIKE TO EXIT ? Y/N".
enum class exit_answer {
    stay,            // any key but Y
    leave,           // Y
    keyboard_reset,  // Ctrl-Y: the reset hint was shown; the menu stays, the banger's show ends
};

// Asks and returns the answer. The banger reads it in activity_key too, as
// before the question: Esc kept after "Y" or the reset hint, 'N' otherwise.
// The question sits in screen/ because the menu and the keyboard banger both ask it.
exit_answer confirm_exit();
