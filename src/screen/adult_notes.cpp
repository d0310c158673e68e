// The grown-up's notes: see adult_notes.h.
#include "screen/adult_notes.h"

#include <utility>

namespace {
std::string waiting;
}

void note_for_adult(const std::string& text) { waiting = text; }

std::string take_adult_note() { return std::exchange(waiting, std::string()); }
