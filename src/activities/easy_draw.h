#pragma once

// Clears the drawing board, restarts the mouse and draws the frame, the help
// lines and the pen swatch; also the erase key's work.
void setup_draw_board();
