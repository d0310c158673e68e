// Console services: keys, delays, the speaker, random numbers, the text cursor
// and typed lines, and messages on standard output.
#pragma once
#include <cstdint>

int key_wait();         // 1..255, or 0 for an extended key whose scan code comes next
int key_ready();        // non-zero when a key is waiting; never waits
void flush_keys();      // drop every waiting key
void delay_ms(int ms);  // keys typed meanwhile stay queued
// As delay_ms, but ends as soon as a key is waiting (it stays queued): true
// then, false when the whole time has passed.
bool delay_or_key(int ms);
// Milliseconds of the program's clock since start, for keeping a rhythm.
long timer_ms();
void tone_on(int hz);  // 18 Hz or less leaves the speaker as it was
void tone_off();
void seed_random();                               // from the clock, unless --seed / --draws say otherwise
int random15();                                   // 0..32767
void set_text_cursor(int column, int row);        // 1-based, 80 x 25 grid
void read_text_line(char* buffer, int capacity);  // echo at the cursor, Enter ends
// As read_text_line; when_full is called for each key refused because the
// line holds capacity - 1 characters, so that the screen can say why.
void read_text_line(char* buffer, int capacity, void (*when_full)());

// How the screen in force lays out the 80 x 25 grid, in pixels: the size of a
// cell and where in it a character is drawn. Lets drawn text line up with the
// text written and typed at the cursor.
struct text_grid {
    int cell_width, cell_height;
    int glyph_x, glyph_y;
};
text_grid console_text_grid();
void on_ctrl_break(int (*handler)());
void reset_timer_tick();

// A message on standard output, which is the picture: drawn at the console
// cursor, and written once to standard error for the terminal.
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// As console_printf, but only drawn: for a message whose terminal line says
// more (console_report).
void console_show(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line on standard error: "voxamelo: " and the text.
void console_report(const char* text);
