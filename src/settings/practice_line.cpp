/*
 * Draws the practice setting on its part of a shared row and switches it. After a switch, the line
 * and the message both read practice_on anew, so they agree even when the setting could not be
 * kept.
 */
#include "settings/practice_line.h"

#include "platform/surface/gfx.h"
#include "progress/practice.h"
#include "settings/key_line.h"
#include "speech/voice.h"
#include "speech/voice_words.h"

namespace {

constexpr const char* practice_line = "  Press  H  to PRACTISE: ";
// Nine characters of 8 pixels stand before the H: 9 * 8 = 72.
constexpr int16_t KEY_LETTER_OFFSET = 72;
constexpr int16_t CHARACTER_SIZE = 8;

}  // namespace

void draw_practice_line(int16_t x) {
    gfx_set_fill(1, 0);
    // Ends at x + 247, one pixel short of where the level line begins.
    gfx_bar(x, PRACTICE_LINE_Y, static_cast<int16_t>(x + PRACTICE_LINE_COLUMNS * CHARACTER_SIZE - 1),
            static_cast<int16_t>(PRACTICE_LINE_Y + CHARACTER_SIZE - 1));
    draw_key_line(x, PRACTICE_LINE_Y, practice_line, KEY_LETTER_OFFSET, "H", practice_on() ? "ON." : "OFF.");
}

void toggle_practice_line(int16_t x, int16_t confirm_y) {
    const bool kept = practice_toggle();
    draw_practice_line(x);
    gfx_set_color(10);
    const bool on = practice_on();
    gfx_text_xy(10, confirm_y,
                !kept ? (on ? "  Practice is ON for this run: it could not be kept."
                            : "  Practice is OFF for this run: it could not be kept.")
                : on  ? "  Practice of what is hard is ON"
                      : "  Practice of what is hard is OFF");
    play_voice(voices::speech_drv);
}
