#pragma once

// The parents' voice studio: record the program's words in one's own voice.
// Returns the exit status.
int voice_studio();
