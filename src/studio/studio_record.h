// Recording one take with the level meter running, and keeping a take as the
// voice's file.
#pragma once
#include <string>

#include "studio/studio_state.h"

enum class record_outcome { stopped, cancelled, failed };

// Records until Space, Enter or a click on STOP (or the longest a take may
// last), then leaves the finished take in s.take; Esc cancels.
record_outcome record_take(studio& s);

// Writes the take as name's voice file, after making sure the file will be
// played: false with the reason.
bool save_take(const char* name, const studio_take& take, std::string* why);
