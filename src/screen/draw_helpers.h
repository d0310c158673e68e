/*
 * Shared drawing calls for the screens: bevels, labels in boxes sized from their text, formatted
 * text, and the frame around an activity.
 */
#pragma once
#include <cstdint>

// Tells draw_activity_frame to leave the background colour alone.
constexpr int16_t NO_BACKGROUND = -1;

void draw_bevel(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t shade, int16_t light);
void draw_bevel_wide(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t shade, int16_t light);
void draw_label_box(int16_t x, int16_t y, const char* label, int16_t fill, int16_t text, int16_t shade, int16_t light);
// The bottom-right corner of the box draw_label_box draws, in the text style in force.
void label_box_corner(int16_t x, int16_t y, const char* label, int16_t* right, int16_t* bottom);
void draw_label_box_large(int16_t x, int16_t y, const char* label, int16_t fill, int16_t text, int16_t shade,
                          int16_t light);
// Returns the number of characters drawn, at most 139, or 0 if formatting fails.
int print_at(const int16_t& x, const int16_t& y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Leaves the inner viewport set, so the caller's drawing starts inside the frame.
void draw_activity_frame(const char* title, int16_t background, int16_t rule, int16_t shade, int16_t light,
                         int16_t title_colour, const char* footer, bool clear_first = true);
void draw_ray_backdrop(int16_t colour);
