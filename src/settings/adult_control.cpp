// Menu entry 9: the grown-up's page of help, the two switches, the phone and
// the emergency number.
#include "settings/adult_control.h"

#include <cstdint>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/surface/gfx.h"
#include "settings/phone_file.h"
#include "screen/draw_helpers.h"
#include "screen/program_state.h"
#include "speech/voice.h"
#include "speech/voice_words.h"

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
    {140, 15, "  Press  E  now to change the EMERGENCY NUMBER for menu item 3 (911)."},
};

constexpr help_line key_letters[] = {{30, 11, "S"}, {70, 11, "P"}, {110, 11, "K"}, {140, 11, "E"}};

constexpr help_line more_help[] = {
    {155, 14, "  HELP "},
    {170, 15, "  The ESCAPE (Esc) key is usually located on the upper left corner of the"},
    {180, 15, "  keyboard. Press Esc to EXIT any of the menu programs or to EXIT TO DOS. "},
    {190, 15, "  VOXAMELO will verify if you would like to exit, Answer Y for YES, N for "},
    {200, 15, "  NO to the verify question. This verify procedure will protect against   "},
    {210, 15, "  pressing the Esc key accidentally during the keyboard banger function. "},
    {230, 15, "  For more information, refer to the README file and the manual page"},
    {240, 15, "  (type  man voxamelo ). These files give you a detailed explanation "},
    {250, 15, "  of each of the menu items and how you can use them to teach your child."},
    {265, 15, "  You can record your own voice file and add them to VOXAMELO."},
    {275, 15, "  Refer to the user manual for more information on how to do this."},
    {295, 11, "                    WORK WITH YOUR CHILD -- IT'S FUN !!!!!"},
};

// Each key letter sits nine characters into its line.
constexpr int16_t KEY_LETTER_OFFSET = 72;
constexpr int NUMBER_ENTRY_CAPACITY = 20;
// The inner viewport's corner on the screen.
constexpr int16_t PAGE_LEFT = 15, PAGE_TOP = 26;
constexpr int16_t CHARACTER_SIZE = 8;  // the bitmap font at size 1, wide and high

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

// Where a number prompt and the number typed after it stand. The typed
// characters are echoed on the console grid, so the prompt goes on the grid
// row nearest its place on the page, and the cursor into the cell where the
// prompt ends; where the longest number would run past the page's right edge,
// the prompt moves left by whole cells (its leading blanks go first).
struct prompt_place {
    int16_t x, y;      // the prompt, in the page's viewport
    int column, row;   // the cursor, 1-based
    int16_t band_top;  // the page is cleared from here down before the prompt is drawn
    int message_column;
};

prompt_place place_prompt(const char* prompt) {
    const text_grid g = console_text_grid();
    int x = PAGE_LEFT + state.x_shift + 10;
    const int y = PAGE_TOP + state.max_y - 48;
    const int row = (y - g.glyph_y + g.cell_height / 2) / g.cell_height;
    int column = (x + gfx_text_width(prompt) - g.glyph_x + g.cell_width / 2) / g.cell_width;
    const int page_columns = (state.max_x - PAGE_LEFT + 1 - g.glyph_x) / g.cell_width;
    const int overflow = column + (NUMBER_ENTRY_CAPACITY - 1) - page_columns;
    if (overflow > 0) {
        column -= overflow;
        x -= overflow * g.cell_width;
    }

    prompt_place p{};
    p.x = static_cast<int16_t>(x - PAGE_LEFT);
    p.y = static_cast<int16_t>(row * g.cell_height + g.glyph_y - PAGE_TOP);
    p.column = column + 1;
    p.row = row + 1;
    int leading = 0;
    while (prompt[leading] == ' ') ++leading;
    p.message_column = (x + CHARACTER_SIZE * leading - g.glyph_x + g.cell_width - 1) / g.cell_width + 1;

    // The band holds the prompt's whole row and every help line it runs into.
    p.band_top = static_cast<int16_t>(row * g.cell_height - PAGE_TOP);
    auto reach_up_to = [&p](const auto& lines) {
        for (const help_line& line : lines)
            if (line.y < p.band_top && line.y + CHARACTER_SIZE > p.band_top) p.band_top = line.y;
    };
    reach_up_to(help_lines);
    reach_up_to(more_help);
    return p;
}

void clear_band(const prompt_place& p) {
    gfx_set_fill(1, 0);
    gfx_bar(0, p.band_top, gfx_max_x(), gfx_max_y());
}

// A number typed at its prompt and stored in its file. A number that could not
// be stored is said so on the page until a key is pressed: the grown-up must
// not believe it was kept.
void ask_number(const char* prompt, const char* file_name) {
    const prompt_place place = place_prompt(prompt);
    clear_band(place);
    gfx_set_color(10);
    gfx_text_xy(place.x, place.y, prompt);
    set_text_cursor(place.column, place.row);
    char entry[NUMBER_ENTRY_CAPACITY] = {};
    read_text_line(entry, NUMBER_ENTRY_CAPACITY);
    if (store_number(file_name, entry)) {
        play_voice(voices::speech_drv);
        return;
    }
    clear_band(place);
    set_text_cursor(place.message_column, place.row);
    console_printf("Can not write %s file.\n", file_name);
    play_voice(voices::speech_drv);
    flush_keys();
    key_wait();
    flush_keys();  // and the scan code of an extended key
}

}  // namespace

void adult_control() {
    draw_help_page();

    state.activity_key = key_upper(key_wait());

    switch (state.activity_key) {
    case 'S':
        state.voice_on = !state.voice_on;
        gfx_set_color(10);
        gfx_text_xy(static_cast<int16_t>(state.x_shift + 10), static_cast<int16_t>(state.max_y - 45),
                    state.voice_on ? "  The voice/sound is now ON" : "  The voice/sound is now OFF");
        play_voice(voices::speech_drv);  // confirms even when the voice was just switched off
        break;
    case 'P':
        ask_number("         ENTER THE PHONE NUMBER DIGITS: (EXAMPLE 555-1212): ", "phone.no");
        break;
    case 'E':
        ask_number("         ENTER THE EMERGENCY NUMBER (EXAMPLE 112): ", "emergency.no");
        break;
    case 'K':
        state.kaleidoscope_on = !state.kaleidoscope_on;
        gfx_set_color(10);
        gfx_text_xy(10, static_cast<int16_t>(state.max_y - 45),
                    state.kaleidoscope_on ? "  The kaleidoscope is ON" : "  The kaleidoscope is OFF");
        play_voice(voices::speech_drv);
        break;
    default:
        break;
    }

    gfx_clear_viewport();
}
