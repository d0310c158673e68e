// Find the number: the board of fourteen copies of the asked digit.
#pragma once

void draw_find_board();
void erase_find_board();
