// Whether the question games practise what is hard, and the record they
// weigh their draws by: the kept answers, read once, and this run's answers
// after them (also when recording is off, for this run only).
#pragma once
#include <vector>

#include "progress/answer_line.h"

// practice.on in the data directory: there while practice is switched on.
constexpr const char* PRACTICE_ON_FILE = "practice.on";

// On with --practice or while practice.on is there.
bool practice_on();
// Switches practice off or on, kept in the data directory. False when the
// choice could not be kept (it holds for this run all the same).
bool practice_toggle();

// The answers the draws are weighed by, oldest first.
const std::vector<answer>& practice_record();
// An answer given in this run.
void practice_note(const answer& a);
// The record was erased: the draws start from nothing again.
void practice_forget();
