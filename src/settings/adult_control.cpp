// Menu entry 9: the grown-up's page of help, the two switches, the phone and
// the emergency number, and the lock in front of the page; the page shows
// what each is set to.
#include "settings/adult_control.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "language/language.h"
#include "number_files/number_file.h"
#include "platform/console/console.h"
#include "platform/input/keys.h"
#include "platform/input/touch_wait.h"
#include "platform/run/options.h"
#include "platform/surface/gfx.h"
#include "progress/progress.h"
#include "screen/adult_notes.h"
#include "screen/draw_helpers.h"
#include "settings/adult_gate.h"
#include "settings/child_line.h"
#include "settings/language_line.h"
#include "settings/level_line.h"
#include "settings/phone_file.h"
#include "settings/practice_line.h"
#include "settings/progress_picture.h"
#include "speech/voice.h"
#include "speech/voice_words.h"
#include "state/program_state.h"

namespace {

struct help_line {
    int16_t y;
    int16_t colour;
    const char* text;
};

constexpr const char* voice_key_line = N_("  Press  S  now to toggle the voice and sound ON or OFF. ");
constexpr const char* kaleidoscope_key_line = N_("  Press  K  now to toggle the kaleidoscope ON or OFF. ");

// The texts carry their own leading and trailing blanks.
constexpr help_line help_lines[] = {
    {15, 14, N_("  ADULT CONTROL ")},
    {30, 15, voice_key_line},
    {40, 15, N_("  This is a handy feature, when your child masters any of the menu")},
    {50, 15, N_("  items, you can turn the voice/sound off and make it a little harder.")},
    {70, 15, N_("  Press  P  now to change the PHONE NUMBER for menu item 3. Start ")},
    {110, 15, kaleidoscope_key_line},
    {120, 15, N_("  This will remove the reward screen. Use this to drill your child ")},
    {130, 15, N_("  and see how fast they can answer the questions.")},
};

// What is set now, each on its key's lines (see draw_settings): the lines
// at y 60 (the lock), 80 (the phone number) and 140 (the emergency number)
// are drawn there, the switches' states at the end of their key lines. The
// rows at y 90 and 100 are free.
constexpr int16_t README_Y = 285;  // under the help, once installed
constexpr int16_t VOICE_Y = 30, LOCK_Y = 60, PHONE_Y = 80, KALEIDOSCOPE_Y = 110, EMERGENCY_Y = 140;
constexpr const char* lock_line = N_("  Press  G  now to choose a lock for this page. ");
constexpr const char* phone_line = N_("  with your home phone number. ");
constexpr const char* emergency_line = N_("  Press  E  now to change the EMERGENCY NUMBER for menu item 3 (");
constexpr const char* emergency_line_short = N_("  Press  E  now to change the EMERGENCY NUMBER (");

constexpr help_line key_letters[] = {{30, 11, "S"}, {60, 11, "G"}, {70, 11, "P"}, {110, 11, "K"}, {140, 11, "E"}};

constexpr help_line more_help[] = {
    {155, 14, N_("  HELP ")},
    {170, 15, N_("  The ESCAPE (Esc) key is usually located on the upper left corner of the")},
    {180, 15, N_("  keyboard. Press Esc to EXIT any of the menu programs or to EXIT TO DOS. ")},
    {190, 15, N_("  VOXAMELO will verify if you would like to exit, Answer Y for YES, N for ")},
    {200, 15, N_("  NO to the verify question. This verify procedure will protect against   ")},
    {210, 15, N_("  pressing the Esc key accidentally during the keyboard banger function. ")},
    {230, 15, N_("  For more information, refer to the README file and the manual page")},
    {240, 15, N_("  (type  man voxamelo ). These files give you a detailed explanation ")},
    {250, 15, N_("  of each of the menu items and how you can use them to teach your child.")},
    {265, 15, N_("  You can record your own voice file and add them to VOXAMELO.")},
    {275, 15, N_("  Refer to the user manual for more information on how to do this.")},
    {295, 11, N_("                    WORK WITH YOUR CHILD -- IT'S FUN !!!!!")},
};

// R's line stands in the blank line between P's and K's, and says whether
// recording is on.
constexpr int16_t PROGRESS_LINE_Y = 100;

void draw_progress_line(int16_t x) {
    gfx_set_color(15);
    gfx_text_xy(x, PROGRESS_LINE_Y,
                progress_recording() ? tr("  Press  R  now to see your child's PROGRESS (answers recorded: ON).")
                                     : tr("  Press  R  now to see your child's PROGRESS (answers recorded: OFF)."));
    gfx_set_color(11);
    gfx_text_xy(static_cast<int16_t>(x + 72), PROGRESS_LINE_Y, "R");
}

// Each key letter sits nine characters into its line.
constexpr int16_t KEY_LETTER_OFFSET = 72;
constexpr int NUMBER_ENTRY_CAPACITY = 20;
// A number is kept only as long as the phone screens show and say it whole.
constexpr int KEPT_NUMBER_CAPACITY = PHONE_WORD_SIZE;
// The inner viewport's corner on the screen.
constexpr int16_t PAGE_LEFT = 15, PAGE_TOP = 26;
constexpr int16_t CHARACTER_SIZE = 8;  // the bitmap font at size 1, wide and high

void draw_lines(const help_line* lines, int count, int16_t x) {
    for (int i = 0; i < count; ++i) {
        gfx_set_color(lines[i].colour);
        gfx_text_xy(x, lines[i].y, tr(lines[i].text));
    }
}

template <int N>
void draw_lines(const help_line (&lines)[N], int16_t x) {
    draw_lines(lines, N, x);
}

int16_t text_x() { return static_cast<int16_t>(state.x_shift + 10); }

// Text at the end of a line of the page, from x on, in light green; what
// stood there before is cleared first, so a change is drawn in place: the
// whole rest of the row, or only as many characters as the longest text
// that stands there (so that a switch's change costs little drawing).
void draw_setting(int16_t x, int16_t y, const std::string& text, int longest = -1) {
    gfx_set_fill(1, 0);
    const int right = longest < 0 ? gfx_max_x() : x + CHARACTER_SIZE * longest - 1;
    gfx_bar(x, y, static_cast<int16_t>(right), static_cast<int16_t>(y + CHARACTER_SIZE - 1));
    gfx_set_color(10);
    gfx_text_xy(x, y, text.c_str());
}

// A line of the page in white with its setting after it.
void draw_line_and_setting(int16_t y, const char* line, const std::string& setting) {
    gfx_set_fill(1, 0);
    gfx_bar(text_x(), y, gfx_max_x(), static_cast<int16_t>(y + CHARACTER_SIZE - 1));
    gfx_set_color(15);
    gfx_text_xy(text_x(), y, tr(line));
    draw_setting(static_cast<int16_t>(text_x() + gfx_text_width(tr(line))), y, setting);
}

std::string kept_number_text(const std::string& number) {
    char text[96];
    std::snprintf(text, sizeof text, tr("It is %s."), number.c_str());
    return text;
}

const char* on_off(bool on) { return on ? tr("It is ON.") : tr("It is OFF."); }

void draw_voice_setting() {
    draw_setting(static_cast<int16_t>(text_x() + gfx_text_width(tr(voice_key_line))), VOICE_Y, on_off(state.voice_on),
                 10);
}

void draw_kaleidoscope_setting() {
    draw_setting(static_cast<int16_t>(text_x() + gfx_text_width(tr(kaleidoscope_key_line))), KALEIDOSCOPE_Y,
                 on_off(state.kaleidoscope_on), 10);
}

// What is set now: the voice, the lock, the phone number, the kaleidoscope
// and the emergency number (911 when none is kept), each in its place.
void draw_settings() {
    draw_voice_setting();
    const adult_gate gate = read_adult_gate(options().data_dir);
    draw_line_and_setting(LOCK_Y, lock_line,
                          gate.kind == gate_kind::hold_nine ? tr("It is: HOLD 9.")
                          : gate.kind == gate_kind::word    ? tr("It is: A WORD.")
                                                            : tr("It is OFF."));
    const std::string phone = read_kept_number("phone.no");
    draw_line_and_setting(PHONE_Y, phone_line,
                          phone.empty() ? std::string(tr("None is kept yet.")) : kept_number_text(phone));
    draw_kaleidoscope_setting();
    draw_language_setting();

    // The line as it always read, naming the number kept; shorter when the
    // number would run past the page.
    std::string emergency = read_kept_number("emergency.no");
    if (emergency.empty()) emergency = "911";
    std::string line = std::string(tr(emergency_line)) + emergency + ").";
    if (text_x() + gfx_text_width(line.c_str()) > gfx_max_x())
        line = std::string(tr(emergency_line_short)) + emergency + ").";
    gfx_set_fill(1, 0);
    gfx_bar(text_x(), EMERGENCY_Y, gfx_max_x(), static_cast<int16_t>(EMERGENCY_Y + CHARACTER_SIZE - 1));
    gfx_set_color(15);
    gfx_text_xy(text_x(), EMERGENCY_Y, line.c_str());
    draw_lines(key_letters, static_cast<int16_t>(text_x() + KEY_LETTER_OFFSET));
    draw_language_key(static_cast<int16_t>(text_x() + KEY_LETTER_OFFSET));
}

void draw_help_page() {
    draw_activity_frame(N_("  ADULT CONTROL AND HELP                           PRESS ANY KEY TO EXIT"), 0, 12, 1, 9, 10,
                        nullptr);
    if (state.graph_driver != GFX_CGA) gfx_set_background(4);
    const int16_t x = text_x();
    draw_lines(help_lines, x);
    draw_lines(more_help, x);
    // Where "the README file" is, once installed; in a build tree it is the
    // top of the source tree, as the menu says.
    const std::string readme = installed_readme_dir();
    if (!readme.empty()) {
        gfx_set_color(15);
        gfx_text_xy(x, README_Y, (tr("  The README file is in ") + readme + ".").c_str());
    }
    draw_settings();
    draw_progress_line(x);
    draw_practice_line(x);
    draw_level_line(x);
    draw_child_line(x);
}

// A change confirmed where the switches' lines stand, in light green.
void confirm(int16_t x, const char* text) {
    gfx_set_color(10);
    gfx_text_xy(x, static_cast<int16_t>(state.max_y - 45), tr(text));
}

// How long a saved setting's "SAVED" stays at least, voice or none.
constexpr int SAVED_SHOWN_MS = 1500;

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

prompt_place place_prompt(const char* prompt, int capacity) {
    const text_grid g = console_text_grid();
    int x = PAGE_LEFT + state.x_shift + 10;
    const int y = PAGE_TOP + state.max_y - 48;
    const int row = (y - g.glyph_y + g.cell_height / 2) / g.cell_height;
    int column = (x + gfx_text_width(prompt) - g.glyph_x + g.cell_width / 2) / g.cell_width;
    const int page_columns = (state.max_x - PAGE_LEFT + 1 - g.glyph_x) / g.cell_width;
    const int overflow = column + (capacity - 1) - page_columns;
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
    reach_up_to(key_letters);  // the rows of the settings' lines too
    return p;
}

void clear_band(const prompt_place& p) {
    gfx_set_fill(1, 0);
    gfx_bar(0, p.band_top, gfx_max_x(), gfx_max_y());
}

// A saved setting: the voice says so as it always did, then the page
// shows the new setting and "SAVED" where the prompt stood, for a moment
// even when nothing is heard. A key the grown-up typed meanwhile is the
// menu's next key, not lost with the page.
void confirm_saved(const prompt_place& place, const char* what) {
    play_voice(voices::speech_drv);
    clear_band(place);
    draw_settings();
    confirm(text_x(), what);
    delay_ms(SAVED_SHOWN_MS);
    if (key_ready()) {
        const int key = key_wait();
        if (key == 0)
            key_wait();  // an extended key: the menu has no use for it
        else
            state.menu_key_waiting = key;
    }
}

// A setting that could not be stored is said so on the page until a key is
// pressed: the grown-up must not believe it was kept. Standard error names
// the file and why.
void say_not_saved(const prompt_place& place, const char* file_name, const std::string& why) {
    clear_band(place);
    set_text_cursor(place.message_column, place.row);
    console_show("Can not write %s file.\n", file_name);
    console_report(("cannot write " + number_file_path(file_name) + ": " + why).c_str());
    play_voice(voices::speech_drv);
    flush_keys();
    key_wait();
    flush_keys();  // and the scan code of an extended key
}

// A choice the page cannot keep, said where the prompt stood until a key.
void say_refused(const prompt_place& place, const char* why) {
    clear_band(place);
    gfx_set_color(14);
    gfx_text_xy(text_x(), place.y, why);
    play_voice(voices::speech_drv);
    flush_keys();
    key_wait();
    flush_keys();  // and the scan code of an extended key
}

// A prompt drawn in its place on the page, the band under it cleared first.
prompt_place show_prompt(const char* prompt, int capacity = NUMBER_ENTRY_CAPACITY) {
    const prompt_place place = place_prompt(tr(prompt), capacity);
    clear_band(place);
    gfx_set_color(10);
    gfx_text_xy(place.x, place.y, tr(prompt));
    return place;
}

// The prompt the number being typed stands at, for entry_full.
prompt_place typing_at;

// A key refused by a full number entry: the line above the prompt says why.
void entry_full() {
    static const std::string line =
        "  A NUMBER CAN HAVE " + std::to_string(KEPT_NUMBER_CAPACITY - 1) + " CHARACTERS: NO MORE FIT.";
    const int16_t y = static_cast<int16_t>(typing_at.band_top - CHARACTER_SIZE - 2);
    gfx_set_fill(1, 0);
    gfx_bar(0, y, gfx_max_x(), static_cast<int16_t>(typing_at.band_top - 1));
    gfx_set_color(14);
    gfx_text_xy(text_x(), y, line.c_str());
}

// A number typed at its prompt and stored in its file, one word as the
// screens read it: blanks typed between its groups become '-'. The entry
// takes no more than the phone screens show (the kept form is never longer
// than the typed one).
void ask_number(const char* prompt, const char* file_name, const char* saved) {
    const prompt_place place = show_prompt(prompt, KEPT_NUMBER_CAPACITY);
    set_text_cursor(place.column, place.row);
    char entry[KEPT_NUMBER_CAPACITY] = {};
    typing_at = place;
    read_text_line(entry, KEPT_NUMBER_CAPACITY, entry_full);
    const std::string number = number_as_kept(entry);
    std::string why;
    if (!store_number(file_name, number.c_str(), &why)) {
        say_not_saved(place, file_name, why);
    } else if (!number.empty()) {
        confirm_saved(place, saved);
    } else {
        play_voice(voices::speech_drv);  // an empty line keeps the number
    }
}

// The lock in front of this page: none, 9 held down, or a word.
void ask_lock() {
    const char* prompt = N_("  LOCK: N = NONE, H = HOLD 9 FOR 3 SECONDS, W = A WORD: ");
    prompt_place place = show_prompt(prompt);
    adult_gate gate;
    int choice;
    {
        touch_wait_scope choosing(touch_wait::lock);
        choice = key_upper(key_wait());
    }
    switch (choice) {
    case 'N': break;
    case 'H': gate.kind = gate_kind::hold_nine; break;
    case 'W': {
        const char* word_prompt = N_("  TYPE THE WORD (LETTERS AND DIGITS): ");
        place = show_prompt(word_prompt);
        set_text_cursor(place.column, place.row);
        char entry[NUMBER_ENTRY_CAPACITY] = {};
        read_text_line(entry, NUMBER_ENTRY_CAPACITY);
        gate.word = gate_word_from(entry);
        if (!gate_word_has_letter(gate.word)) {  // no word: the lock stays as it was, and the page says so
            say_refused(place, "  A WORD NEEDS A LETTER: THE LOCK IS AS IT WAS.");
            return;
        }
        gate.kind = gate_kind::word;
        break;
    }
    default:
        flush_keys();  // and the scan code of an extended key
        return;
    }
    std::string why;
    if (store_adult_gate(gate, &why))
        confirm_saved(place, N_("  The lock is SAVED."));
    else
        say_not_saved(place, ADULT_GATE_FILE, why);
}

}  // namespace

void adult_control() {
    int key = -1;
    if (!pass_adult_gate(&key)) return;  // the menu is drawn again
    draw_help_page();
    // A file the child's screens could not read, where the switches' changes are confirmed.
    if (const std::string note = take_adult_note(); !note.empty()) {
        confirm(text_x(), ("  " + note).c_str());
    }

    state.activity_key = key_upper(key >= 0 ? key : key_wait());

    switch (state.activity_key) {
    case 'S':
        state.voice_on = !state.voice_on;
        draw_voice_setting();
        confirm(text_x(), state.voice_on ? N_("  The voice/sound is now ON") : N_("  The voice/sound is now OFF"));
        play_voice(voices::speech_drv);  // confirms even when the voice was just switched off
        break;
    case 'P':
        ask_number(N_("         ENTER THE PHONE NUMBER DIGITS: (EXAMPLE 555-1212): "), "phone.no",
                   N_("  The phone number is SAVED."));
        break;
    case 'E':
        ask_number(N_("         ENTER THE EMERGENCY NUMBER (EXAMPLE 112): "), "emergency.no",
                   N_("  The emergency number is SAVED."));
        break;
    case 'R': progress_screen(); break;
    case 'K':
        state.kaleidoscope_on = !state.kaleidoscope_on;
        draw_kaleidoscope_setting();
        confirm(10, state.kaleidoscope_on ? N_("  The kaleidoscope is ON") : N_("  The kaleidoscope is OFF"));
        play_voice(voices::speech_drv);
        break;
    case 'G': ask_lock(); break;
    case CHILD_KEY: ask_child(text_x(), static_cast<int16_t>(state.max_y - 45)); break;
    case LEVEL_KEY: ask_level(text_x(), static_cast<int16_t>(state.max_y - 45)); break;
    case PRACTICE_KEY: toggle_practice_line(text_x(), static_cast<int16_t>(state.max_y - 45)); break;
    case 'L': {
        // The page again in the language chosen, its confirmation in its voice.
        std::string why;
        if (!store_next_language(&why))
            console_report(("cannot write " + number_file_path(LANGUAGE_FILE) + ": " + why).c_str());
        draw_help_page();
        confirm(text_x(), N_("  The language is SAVED."));
        play_voice(voices::speech_drv);
        delay_ms(SAVED_SHOWN_MS);
        break;
    }
    default: break;
    }

    gfx_clear_viewport();
}
