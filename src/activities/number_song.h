// The number song's counting along: the chart says where each number stands,
// the counting lights it while it is said.
#pragma once
#include <cstdint>

// One number of the chart as it was drawn.
struct song_number {
    char text[3];
    int16_t text_x, text_y, size;  // where its text starts (left, vertical centre), bitmap size
    int16_t colour;                // of its text
    bool in_balloon;
    int16_t balloon_x, balloon_y;  // the centre of its balloon, on the balloon layout
};

constexpr int song_count = 20;

// Says 1 to 20 in a steady rhythm, each number lit while it is said and put
// back as it was after. Stops at once when a key is waiting, leaving the key
// queued.
void count_song_numbers(const song_number (&numbers)[song_count]);
