// Placeholder bodies until the pointer lands.
#include "platform/pointer.h"
void pointer_event(int, int, int, int) {}
bool pointer_present() { return false; }
bool pointer_visible() { return false; }
void pointer_position(int* x, int* y) { *x = *y = 0; }
