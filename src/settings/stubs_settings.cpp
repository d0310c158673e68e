/*
 * Returns at once: no screen is drawn and no key read.
 */
#include "settings/adult_control.h"
void adult_control() {}
