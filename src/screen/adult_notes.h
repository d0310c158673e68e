#pragma once
#include <string>

// What the grown-up must hear of (a file that could not be read), kept off
// the child's screens and shown on the adult page instead: the latest one.
void note_for_adult(const std::string& text);
// The note waiting, or an empty one; taking it clears it.
std::string take_adult_note();
