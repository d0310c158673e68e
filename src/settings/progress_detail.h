// The progress picture's second page (D): for one question game at a time,
// each number's share right, the time a right answer takes (the median),
// and the last four weeks one by one, with their dates. 4 to 7 (the menu's
// numbers) choose the game; any other key goes back to the picture.
#pragma once
#include <ctime>

#include "progress/number_report.h"

// Draws game's page of the report in a fresh frame on the adapter in force.
void draw_progress_detail(const number_report& report, question_game game);

// The page and its keys, from find the number on.
void progress_detail_screen();
