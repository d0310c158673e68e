// Placeholder bodies until the spine lands.
#include "shell/display.h"
#include "shell/program_state.h"
#include "shell/startup.h"
program_state state;
void open_display() {}
void set_screen_metrics() {}
int voxamelo_main() { return 0; }
