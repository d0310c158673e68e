#pragma once

// The program: start-up, the main loop and shut-down. Returns the exit status.
int voxamelo_main();
