// Plays a key script against the emulated clock. Items arrive as a patient
// person acts: at once when the program blocks for a key with nothing
// queued, or after 500 ms of nothing but drawing and polling; an item with
// <after N> arrives N ms after the one before, whatever the program does.
// However the program keeps busy, an untimed item arrives at its next poll
// or wait once SCRIPT_LATEST_MS have passed since the item before, and a run
// in which the program takes no key and the script gives none for
// SCRIPT_STALL_MS has hung: it ends as a used-up script does.
#pragma once
#include <vector>

#include "platform/input/key_script.h"

constexpr double SCRIPT_PATIENCE_MS = 500;
constexpr double SCRIPT_END_MS = 60000;  // a used-up script ends the run this long after its last item
constexpr double SCRIPT_LATEST_MS = 20000;
constexpr double SCRIPT_STALL_MS = 3600000;

void script_load(const std::vector<script_item>& items);
bool script_loaded();

// When the next item arrives of its own accord (a timed one), or when a used
// up script ends the run; infinity when neither is ahead.
double script_next_deadline();
// Delivers what is due by now: timed items, and the end of a used-up script.
void script_run_due(double now);
// The program drew or polled: as script_run_due, and an untimed item arrives
// once the program has done only that for the patience time with nothing queued.
void script_after_work(double now);
// The program did something else (a delay, a voice, a blocking read): the
// patience time starts again.
void script_busy(double now);
// At a blocking read with nothing queued: when the next item arrives (now
// for an untimed one). Ends the run when the script is used up.
double script_block_due(double now);
// Delivers the next item, the clock being at its arrival.
void script_deliver_next(double now);
