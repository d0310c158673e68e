// What the counting and sum games share in taking the child's answer.
#pragma once

// The answer key. An extended key arrives as 0 and then its scan code; the
// scan code is no key of the child's and must not answer the next prompt.
char read_answer();

// A right answer: one more right, praise, and the kaleidoscope when it is
// switched on. False when the key that stopped the kaleidoscope was Esc,
// which ends the game.
bool reward_right_answer();

// After a wrong answer has been put right: "PRESS ANY KEY TO CONTINUE" and
// the key, kept in activity_key. False when it was Esc, which ends the game.
bool wait_to_continue();

// "The correct answer is" and the answer, in the language's order: show_it
// writes or says the answer where the sentence puts it, and is called
// whether the voice is on or not.
void say_answer(void (*show_it)());
