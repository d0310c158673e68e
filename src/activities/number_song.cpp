// Menu entry 2: a chart of the numbers 1 to 20 to sing along with, in
// balloons of random colours or, on the adapters too poor for them, in plain
// rows; with the voice on it counts along once. Any key, Esc included, leaves
// it, also in the middle of the counting.
#include <cstdlib>
#include <cstring>

#include "activities/activities.h"
#include "activities/number_song.h"
#include "language/language.h"
#include "platform/console/console.h"
#include "platform/surface/gfx.h"
#include "random/random_draw.h"
#include "screen/draw_helpers.h"
#include "state/program_state.h"

namespace {

const char* const song_title = N_("  123 SONG                                        PRESS  ANY KEY  TO EXIT");

// Each row swaps the two colours that would not show well (red, dark grey)
// for colours of its own.
struct balloon_row {
    int16_t y, first_x, step, last_x;
    int16_t grey_becomes, red_becomes;
};

const balloon_row balloon_rows[4] = {
    {38, 86, 80, 450, 11, 1},
    {98, 126, 80, 520, 12, 9},
    {163, 94, 96, 500, 13, 1},
    {228, 126, 95, 600, 12, 2},
};

struct number_row {
    const char* text;
    int16_t x, y, size;
};

const number_row balloon_numbers[5] = {
    {" 1 2 3 4 5", 30, 40, 5},       {"  6 7 8 9 ", 30, 100, 5},       {"10", 415, 100, 4},
    {" 11 12 13 14 15", 30, 165, 4}, {"  16 17 18 19 20", 30, 230, 4},
};

const number_row plain_numbers[4] = {
    {"   1 2 3 4 5", 30, 20, 4},
    {"   6 7 8 9 10", 30, 60, 4},
    {" 11 12 13 14 15", 30, 100, 4},
    {" 16 17 18 19 20", 30, 140, 4},
};

bool has_balloons() { return state.graph_driver != GFX_CGA && state.graph_driver != GFX_EGA64; }

// The chart as drawn, for the counting to light each number in its place.
song_number chart[song_count];

void draw_song_balloons() {
    const int16_t knot_x = static_cast<int16_t>(state.max_x / 2);
    const int16_t knot_y = static_cast<int16_t>(state.max_y - 25);
    int index = 0;
    for (const balloon_row& row : balloon_rows) {
        for (int16_t x = row.first_x; x <= row.last_x; x = static_cast<int16_t>(x + row.step)) {
            int16_t colour = static_cast<int16_t>(1 + random_upto(13));
            if (colour == 8)
                colour = row.grey_becomes;
            else if (colour == 4)
                colour = row.red_becomes;
            gfx_set_fill(1, colour);
            gfx_set_color(colour);
            const int16_t bx = static_cast<int16_t>(state.x_shift + x);
            // String first, so the balloon covers its top end.
            gfx_line(bx, row.y, knot_x, knot_y);
            gfx_fill_ellipse(bx, row.y, 33, 30);
            if (index < song_count) {
                chart[index].in_balloon = true;
                chart[index].balloon_x = bx;
                chart[index].balloon_y = row.y;
                ++index;
            }
        }
    }
}

// Draws a row of numbers and notes where each of them stands: the blanks of
// the row's text place each number in its cell.
void draw_number_row(const number_row& row, int16_t x_shift, int16_t colour) {
    const int16_t x = static_cast<int16_t>(x_shift + row.x);
    gfx_set_text_style(0, 0, row.size);
    gfx_text_xy(x, row.y, row.text);
    const size_t length = std::strlen(row.text);
    for (size_t at = 0; at < length;) {
        if (row.text[at] == ' ') {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < length && row.text[end] != ' ') ++end;
        const int value = std::atoi(row.text + at);
        if (value >= 1 && value <= song_count && end - at <= 2) {
            song_number& n = chart[value - 1];
            std::memcpy(n.text, row.text + at, end - at);
            n.text[end - at] = '\0';
            n.text_x = static_cast<int16_t>(x + static_cast<int16_t>(at) * 8 * row.size);
            n.text_y = row.y;
            n.size = row.size;
            n.colour = colour;
        }
        at = end;
    }
}

}  // namespace

void number_song() {
    draw_activity_frame(song_title, 0, 14, 8, 15, 14, nullptr);
    if (state.graph_driver != GFX_HERC) draw_ray_backdrop(4);
    gfx_set_text_justify(0, 1);
    gfx_set_text_style(0, 0, 5);
    gfx_set_background(0);
    flush_keys();

    for (song_number& n : chart) n = song_number{};
    if (has_balloons()) draw_song_balloons();

    int16_t colour = static_cast<int16_t>(14 + random_upto(2));
    if (on_two_colour_screen()) colour = 0;  // dark numbers on white balloons or rays
    gfx_set_color(colour);

    if (has_balloons()) {
        for (const number_row& row : balloon_numbers) draw_number_row(row, state.x_shift, colour);
    } else {
        for (const number_row& row : plain_numbers) draw_number_row(row, 0, colour);
    }

    flush_keys();
    // A key during the counting ends it and is the key that leaves.
    if (voice_is_on()) count_song_numbers(chart);
    key_wait();
    flush_keys();
}
