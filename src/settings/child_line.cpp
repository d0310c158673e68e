/*
 * Shows who is playing on the adult control screen's title row and lets that child be changed.
 * Asking lists the kept names, reads one on the console grid, trims and checks it, then hands it
 * to choose_child. The title row and the closing message both read child_playing() afterwards, so
 * the choice has to come before they are drawn.
 */
#include "settings/child_line.h"

#include <string>

#include "platform/console/console.h"
#include "platform/run/options.h"
#include "platform/surface/gfx.h"
#include "progress/children.h"
#include "settings/key_line.h"
#include "speech/voice.h"
#include "speech/voice_words.h"

namespace {

constexpr const char* child_line = "Press  C  for who is playing: ";
constexpr int16_t CHILD_LINE_Y = 15;
constexpr int16_t AFTER_TITLE = 18 * 8;       // "  ADULT CONTROL " and two blanks
constexpr int16_t KEY_LETTER_OFFSET = 7 * 8;  // "Press  C"
constexpr int16_t CHARACTER_SIZE = 8;
constexpr int16_t PAGE_LEFT = 15, PAGE_TOP = 26;  // the inner viewport's corner on the screen
constexpr int SHOWN_MS = 1500;

void clear_row(int16_t x, int16_t y) {
    gfx_set_fill(1, 0);
    gfx_bar(x, y, gfx_max_x(), static_cast<int16_t>(y + CHARACTER_SIZE - 1));
}

void say_at(int16_t x, int16_t y, const std::string& text) {
    // Clears from the left edge whatever x is, so a shorter text leaves nothing of a longer one.
    clear_row(0, y);
    gfx_set_color(10);
    gfx_text_xy(x, y, text.c_str());
}

std::string shown_name(const std::string& name) { return name.empty() ? "NO NAME." : name + "."; }
std::string who(const std::string& name) { return name.empty() ? "The child with no name" : name; }

// The typed name's echo goes on the console grid: the prompt on the grid row
// nearest y, the cursor where it ends.
std::string read_name_at(int16_t x, int16_t y, const char* prompt) {
    const text_grid g = console_text_grid();
    // Adding half a cell rounds to the nearest row: with cells 16 high, glyph_y 4 and y 100, (26 +
    // 100 - 4 + 8) / 16 gives row 8, and prompt_y becomes 106.
    const int row = (PAGE_TOP + y - g.glyph_y + g.cell_height / 2) / g.cell_height;
    const int column = (PAGE_LEFT + x + gfx_text_width(prompt) - g.glyph_x + g.cell_width / 2) / g.cell_width;
    const auto prompt_y = static_cast<int16_t>(row * g.cell_height + g.glyph_y - PAGE_TOP);
    clear_row(0, static_cast<int16_t>(prompt_y - 2));
    say_at(x, prompt_y, prompt);
    // The grid counts from 0, the cursor from 1.
    set_text_cursor(column + 1, row + 1);
    char entry[CHILD_NAME_LONGEST + 2] = {};
    read_text_line(entry, static_cast<int>(sizeof entry));
    return entry;
}

}  // namespace

void draw_child_line(int16_t x) {
    const auto at = static_cast<int16_t>(x + AFTER_TITLE);
    // Starts at the key line, not at 0, so the title to its left stays.
    clear_row(at, CHILD_LINE_Y);
    draw_key_line(at, CHILD_LINE_Y, child_line, KEY_LETTER_OFFSET, "C", shown_name(child_playing()).c_str());
}

void ask_child(int16_t x, int16_t y) {
    std::string kept = "  KEPT: NO NAME";
    for (const std::string& name : kept_children(options().data_dir)) kept += ", " + name;
    // 71 characters and three dots make 74 again.
    if (kept.size() > 74) kept = kept.substr(0, 71) + "...";
    say_at(x, static_cast<int16_t>(y - 12), kept);
    std::string name = read_name_at(x, y, "  WHO IS PLAYING? NAME (ENTER: NO NAME): ");
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    clear_row(0, static_cast<int16_t>(y - 12));
    // An empty name is a valid choice; a refused one returns before choose_child, leaving the
    // current child.
    if (!name.empty() && !child_name_ok(name)) {
        say_at(x, y, "  A name has letters, digits, spaces and - only.");
        play_voice(voices::speech_drv);
        delay_ms(SHOWN_MS);
        return;
    }
    std::string problem;
    const bool kept_ok = choose_child(name, &problem);
    draw_child_line(x);
    if (!kept_ok) {
        console_report(("cannot write " + problem).c_str());
        say_at(x, y, "  Can not write the names: " + who(child_playing()) + " plays for this run only.");
    } else {
        say_at(x, y, "  " + who(child_playing()) + " is playing, with a record of its own.");
    }
    play_voice(voices::speech_drv);
    delay_ms(SHOWN_MS);
}
