// Menu entry 9: the grown-up's page of help, the two switches and the phone number.
#include "settings/adult_control.h"

#include <cstdint>

#include "platform/console/console.h"
#include "platform/surface/gfx.h"
#include "settings/phone_file.h"
#include "shell/draw_helpers.h"
#include "shell/program_state.h"
#include "speech/voice.h"

namespace {

struct help_line {
    int16_t y;
    int16_t colour;
    const char* text;
};

// The texts carry their own leading and trailing blanks.
constexpr help_line help_lines[] = {
    {15, 14, "  ADULT CONTROL "},
    {30, 15, "  Press  S  now to toggle the voice and sound ON or OFF. "},
    {40, 15, "  This is a handy feature, when your child masters any of the menu"},
    {50, 15, "  items, you can turn the voice/sound off and make it a little harder."},
    {70, 15, "  Press  P  now to change the PHONE NUMBER for menu item 3. Start "},
    {80, 15, "  with your home phone number and advance to other phone numbers "},
    {90, 15, "  (grandparents, friends, your work place, etc.)"},
    {110, 15, "  Press  K  now to toggle the kaleidoscope ON or OFF. "},
    {120, 15, "  This will remove the reward screen. Use this to drill your child "},
    {130, 15, "  and see how fast they can answer the questions."},
};

constexpr help_line key_letters[] = {{30, 11, "S"}, {70, 11, "P"}, {110, 11, "K"}};

constexpr help_line more_help[] = {
    {155, 14, "  HELP "},
    {170, 15, "  The ESCAPE (Esc) key is usually located on the upper left corner of the"},
    {180, 15, "  keyboard. Press Esc to EXIT any of the menu programs or to EXIT TO DOS. "},
    {190, 15, "  ZEPHRONI will verify if you would like to exit, Answer Y for YES, N for "},
    {200, 15, "  NO to the verify question. This verify procedure will protect against   "},
    {210, 15, "  pressing the Esc key accidentally during the keyboard banger function. "},
    {230, 15, "  For more information, refer to the README.DOC and MANUAL.EXE files"},
    {240, 15, "  located on this disk. These file will give you a detailed explanation "},
    {250, 15, "  of each of the menu items and how you can use then to teach your child."},
    {265, 15, "  You can record your own voice file and add them to ZEPHRONI."},
    {275, 15, "  Refer to the user manual for more information on how to do this."},
    {295, 11, "                    WORK WITH YOUR CHILD -- IT'S FUN !!!!!"},
};

// Each key letter sits nine characters into its line.
constexpr int16_t KEY_LETTER_OFFSET = 72;
constexpr int PHONE_ENTRY_CAPACITY = 20;

void draw_lines(const help_line* lines, int count, int16_t x) {
    for (int i = 0; i < count; ++i) {
        gfx_set_color(lines[i].colour);
        gfx_text_xy(x, lines[i].y, lines[i].text);
    }
}

template <int N>
void draw_lines(const help_line (&lines)[N], int16_t x) {
    draw_lines(lines, N, x);
}

void draw_help_page() {
    draw_activity_frame("  ADULT CONTROL AND HELP                           PRESS ANY KEY TO EXIT",
                        0, 12, 1, 9, 10, nullptr);
    if (state.graph_driver != GFX_CGA) gfx_set_background(4);
    int16_t x = static_cast<int16_t>(state.x_shift + 10);
    draw_lines(help_lines, x);
    draw_lines(key_letters, static_cast<int16_t>(x + KEY_LETTER_OFFSET));
    draw_lines(more_help, x);
}

void ask_phone_number() {
    gfx_set_color(10);
    gfx_text_xy(static_cast<int16_t>(state.x_shift + 10), static_cast<int16_t>(state.max_y - 48),
                "         ENTER THE PHONE NUMBER DIGITS: (EXAMPLE 555-1212): ");
    // The prompt's end on the console grid of each screen.
    if (state.graph_driver == GFX_CGA)
        set_text_cursor(64, 23);
    else if (state.graph_driver == GFX_HERC)
        set_text_cursor(70, 25);
    else
        set_text_cursor(64, 24);
    char phone_entry[PHONE_ENTRY_CAPACITY] = {};
    read_text_line(phone_entry, PHONE_ENTRY_CAPACITY);
    store_phone_number(phone_entry);
}

}  // namespace

void adult_control() {
    draw_help_page();

    int key = key_wait();
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    state.activity_key = static_cast<char>(key);

    switch (state.activity_key) {
    case 'S':
        state.voice_on = static_cast<int16_t>(~state.voice_on);
        gfx_set_color(10);
        gfx_text_xy(static_cast<int16_t>(state.x_shift + 10), static_cast<int16_t>(state.max_y - 45),
                    state.voice_on == 1 ? "  The voice/sound is now ON" : "  The voice/sound is now OFF");
        play_voice("speech.drv");  // confirms even when the voice was just switched off
        break;
    case 'P':
        ask_phone_number();
        play_voice("speech.drv");
        break;
    case 'K':
        state.kaleidoscope_on = static_cast<int16_t>(~state.kaleidoscope_on);
        gfx_set_color(10);
        gfx_text_xy(10, static_cast<int16_t>(state.max_y - 45),
                    state.kaleidoscope_on == 1 ? "  The kaleidoscope is ON" : "  The kaleidoscope is OFF");
        play_voice("speech.drv");
        break;
    default:
        break;
    }

    gfx_clear_viewport();
}
