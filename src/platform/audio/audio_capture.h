// The microphone, for the voice studio: SDL's audio capture, or the sound of a
// WAV file named with --capture standing in for it (headless runs and tests).
// A take arrives as mono signed 16-bit samples at the source's own rate.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Whether there is a microphone to record from. Looked for once; later calls
// give the same answer.
bool capture_available();
// Why there is none, or why the last start failed, in a few words.
const std::string& capture_problem();

// Starts listening for a new take; false when the microphone cannot be opened.
bool capture_start();
// Appends to out what has been heard since the start or the last read, and
// returns how many samples that was. Never waits.
size_t capture_read(std::vector<int16_t>& out);
// Samples a second of the take under way, or of the last one.
int capture_rate();
void capture_stop();
// Lets the microphone go for good (on the way out).
void capture_close();
