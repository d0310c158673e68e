// The record as the games and the adult screen use it, in the run's data
// directory. Keeping it never draws, prints, speaks or takes the program's
// time; when it cannot be kept (a read-only folder, a full disk) only the
// record is lost, and progress_problem says why.
#pragma once
#include <string>
#include <vector>

#include "progress/answer_line.h"
#include "progress/progress_summary.h"

// The question is put: its answer's time counts from now.
void progress_question_put();

// The answer to the question put last. first and second are the numbers
// asked (second only in the sums), expected the right answer, key the key
// as the game judged it. Esc, which ends a game, is no answer: not kept.
void progress_record_answer(question_game game, int first, int second, int expected, int key, bool right);

bool progress_recording();
// Switches recording off or on, kept in the data directory. False when the
// choice could not be kept (it holds for this run all the same).
bool progress_toggle_recording();
// Erases every answer kept. False when the file could not be removed.
bool progress_erase_record();

// The answers kept and where.
std::vector<answer> progress_answers();
// The file's place as a parent reads it: under the home folder as ~/...
std::string progress_file_path();
// Why the record could not be kept the last time it was tried; empty when it was.
const std::string& progress_problem();

// Local wall time now. Headless runs count on the program's virtual clock
// from their start, so a scripted run's times follow its script.
std::time_t progress_now();

// `voxamelo --progress`: the summary on standard output. Returns the exit status.
int print_progress_summary();
