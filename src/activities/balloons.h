// Balloons shared by the counting and arithmetic games: the counting game's
// nine big balloons and its counting aloud, and the small counter balloons
// under the numbers of a sum.
#pragma once
#include <cstdint>
#include "random/random_draw.h"

// How many big balloons are up, as a digit character ('1' to '9'; ':' after a
// top draw shows nine).
extern char balloon_count;

struct balloon_place {
    int16_t x, y;             // centre, before x_shift
    int16_t instead_of_grey;  // colour used when the random colour is dark grey
};
extern const balloon_place balloon_places[9];

void draw_counting_balloons();
void count_balloons_aloud();

// A row of n small balloons from start_x, strings meeting at string_x near the
// bottom. two_rows: five to a row, the second row set 25 pixels further right.
void draw_counter_balloons(int16_t n, int16_t start_x, int16_t string_x, bool two_rows = false);
