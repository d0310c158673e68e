// The addition game's question cycle, which the subtraction game shares.
#pragma once

enum class sum_kind { addition, subtraction };

void play_sum_game(sum_kind kind);
