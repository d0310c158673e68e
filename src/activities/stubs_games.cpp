// Placeholder bodies until these activities land.
#include "activities/activities.h"
void find_the_number() {}
void easy_counting() {}
void addition_game() {}
void subtraction_game() {}
