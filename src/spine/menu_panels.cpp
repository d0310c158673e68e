// The text of the panels beside the menu entries. Each line stays inside its
// bevelled box: at most 22 characters of 8 pixels.
#include "spine/menu_layout.h"

// What the program is and where to find its source and README.
const char* const about_panel_lines[6] = {
    "VOXAMELO for NUMBERS",
    "VERSION 1.5",
    "FREE SOFTWARE, GPL 3+",
    "SOURCE AND README.md:",
    "TOP OF THE SOURCE TREE",
    "ALSO: man voxamelo",
};

// For the grown-up: own recordings, the phone and emergency numbers, and
// where to read more.
const char* const adult_note_lines[8] = {
    "FOR THE GROWN-UP:",
    "RECORD YOUR OWN VOICE",
    "IN THE VOICE STUDIO.",
    adult_menu_line,
    "OR WORK PHONE NUMBER,",
    "E YOUR EMERGENCY NO.",
    "MORE IN THE README.md",
    "AND man voxamelo",
};

// What else comes with the program.
const char* const package_panel_lines[8] = {
    "ALSO IN THIS PACKAGE:",
    "",
    "THE VOICE STUDIO, TO",
    "RECORD YOUR OWN VOICE;",
    "voxamelo-voc, FOR WAV",
    "FILES; THE VOICE PACK",
    "AND ITS phrases.tsv;",
    "TWO MANUAL PAGES.",
};
