// Key reads for the platform's own readers beside key_wait: the console's
// typed line, and the wait for a key or a click.
#pragma once

// As key_wait, with each key as the layout typed it: where a single-key read
// takes an AZERTY digit-row key as its digit, a typed line takes the layout's
// own character. A key that typed nothing is skipped.
int key_wait_typed();

// Whether the scan code of an extended key is still to be read. Costs no time.
bool key_scan_pending();

// Ctrl-C or Ctrl-Break was noticed: runs the program's handler, whose zero
// answer would end the run (in order, status 0).
void ctrl_break_noticed();
