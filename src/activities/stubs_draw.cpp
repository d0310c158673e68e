// Placeholder bodies until these activities land.
#include "activities/activities.h"
void easy_draw() {}
