// The progress picture of the adult screen (R): per number and per sum how
// often it was asked and answered right, the numbers most often confused,
// this week against last week, the time played, and where the record is.
// X erases the record (after a question), O switches recording off or on;
// any other key goes back.
#pragma once
#include <string>

#include "progress/progress_summary.h"

struct progress_view {
    progress_summary summary;
    std::string file;  // where the record is, shown as the export
    bool recording_on = true;
    std::string problem;  // why the record could not be kept, or ""
};

// The record as it stands now.
progress_view current_progress_view();

// Draws the picture in a fresh frame on the adapter in force.
void draw_progress_picture(const progress_view& view);

// The picture and its keys, until a key that takes the grown-up back.
void progress_screen();
