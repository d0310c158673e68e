// The subtraction game: the addition game's cycle with a difference whose
// second number never exceeds the first.
#include "activities/activities.h"
#include "activities/addition_game.h"

void subtraction_game() { play_sum_game(sum_kind::subtraction); }
