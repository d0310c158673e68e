// The wait of a sound that a key may cut short, the same for every output.
#pragma once

// Lets ms pass on the program's clock, asking stop() every few milliseconds
// (none when stop is null); true when it said yes.
bool wait_unless_stopped(double ms, bool (*stop)());
