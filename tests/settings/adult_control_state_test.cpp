// What the adult control page says is set: the voice, the lock, the phone
// number, the kaleidoscope and the emergency number, each where its key's
// lines stand, drawn with the page and again the moment it changes. Each
// line is read off the program's screenshot by drawing the expected text in
// the same place in-process and comparing the pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/surface/gfx.h"
#include "support/png_read.h"
#include "support/run_program.h"
#include "support/screen_picture.h"

namespace {

constexpr uint32_t RED = 0xAA0000, WHITE = 0xFFFFFF, LIGHT_GREEN = 0x55FF55;
constexpr int PAGE_LEFT = 15, PAGE_TOP = 26, TEXT_X = 10;

struct shot {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

shot load(const std::string& path) {
    shot s;
    read_png_rgb(path, s.width, s.height, s.rgb);
    return s;
}

// A piece of a line: its text and colour (15 white, 10 light green).
struct piece {
    std::string text;
    int colour;
};

// Where the row at page y of the shot differs from the pieces drawn from
// the line's start, the rest of the row to the frame being background:
// empty when it reads exactly so.
std::string row_reads(const shot& s, int y, const std::vector<piece>& pieces) {
    open_screen(GFX_EGA, 1);
    gfx_set_background(4);
    gfx_clear_viewport();
    gfx_set_text_justify(0, 2);  // left, top: as the page draws its lines
    gfx_set_text_style(0, 0, 1);
    int x = PAGE_LEFT + TEXT_X;
    for (const piece& p : pieces) {
        gfx_set_color(static_cast<int16_t>(p.colour));
        gfx_text_xy(static_cast<int16_t>(x), static_cast<int16_t>(PAGE_TOP + y), p.text.c_str());
        x += 8 * static_cast<int>(p.text.size());
    }
    const picture expected = picture_now();
    // The key letter (light cyan, nine characters in) is the page's own.
    const int key_left = PAGE_LEFT + TEXT_X + 72;
    for (int row = PAGE_TOP + y; row < PAGE_TOP + y + 8; ++row)
        for (int column = PAGE_LEFT + TEXT_X; column < s.width - 16; ++column) {
            if (column >= key_left && column < key_left + 8) continue;
            if (s.at(column, row) != expected.at(column, row)) {
                char where[96];
                std::snprintf(where, sizeof where, "differs at (%d, %d): %06X, not %06X", column, row,
                              s.at(column, row), expected.at(column, row));
                return where;
            }
        }
    return {};
}

const std::string voice_line = "  Press  S  now to toggle the voice and sound ON or OFF. ";
const std::string lock_line = "  Press  G  now to choose a lock for this page. ";
const std::string phone_line = "  with your home phone number. ";
const std::string kaleidoscope_line = "  Press  K  now to toggle the kaleidoscope ON or OFF. ";
const std::string emergency_line = "  Press  E  now to change the EMERGENCY NUMBER for menu item 3 (";

const std::string practice_line = "  Press  H  to PRACTISE: ";

struct page_state {
    std::string voice = "It is ON.", lock = "It is OFF.", phone = "None is kept yet.", kaleidoscope = "It is ON.",
                emergency = "911", practice = "OFF.", levels = "AS THE GAMES ARE.";
};

void expect_page_shows(const shot& s, const page_state& want) {
    ASSERT_EQ(s.width, 640);
    EXPECT_EQ(row_reads(s, 30, {{voice_line, 15}, {want.voice, 10}}), "");
    EXPECT_EQ(row_reads(s, 60, {{lock_line, 15}, {want.lock, 10}}), "");
    EXPECT_EQ(row_reads(s, 80, {{phone_line, 15}, {want.phone, 10}}), "");
    EXPECT_EQ(row_reads(s, 90, {{"  Press  L  now for another language. ", 15}, {"English", 10}}), "");
    EXPECT_EQ(row_reads(s, 100, {{"  Press  R  now to see your child's PROGRESS (answers recorded: ON).", 15}}), "");
    EXPECT_EQ(row_reads(s, 110, {{kaleidoscope_line, 15}, {want.kaleidoscope, 10}}), "");
    EXPECT_EQ(row_reads(s, 140, {{emergency_line + want.emergency + ").", 15}}), "");
    // Practice and the levels share a row: practice's part is 31 columns.
    EXPECT_EQ(row_reads(s, 220,
                        {{practice_line, 15},
                         {want.practice + std::string(31 - practice_line.size() - want.practice.size(), ' '), 10},
                         {"Press  ", 15},
                         {"V", 11},
                         {"  for LEVELS: ", 15},
                         {want.levels, 10}}),
              "");
}

// Keys are given their time: the menu is drawn again after each visit.
const std::string later = "<after 3000>";

// With sound (the virtual output): a voice takes its time, as the
// confirmations do.
program_run run_page(const std::string& keys, const std::vector<std::pair<std::string, std::string>>& files = {}) {
    program_args args{.keys = keys, .shots = true, .sound = true};
    args.data_dir = make_temp_dir();
    for (const auto& [name, text] : files) write_file(args.data_dir + "/" + name, text);
    return run_program(args);
}

// The shot of the page: the last taken before the Esc that leaves it.
std::string last_page_shot(const program_run& run) {
    std::string last;
    for (const std::string& line : run.trace) {
        if (line == "key 27") break;
        if (line.rfind("shot ", 0) == 0) last = line.substr(5);
    }
    return run.shots_dir + "/" + last;
}

TEST(AdultControlState, ThePageShowsWhatIsSet) {
    const struct {
        const char* what;
        std::string keys;
        std::vector<std::pair<std::string, std::string>> files;
        page_state want;
    } cases[] = {
        {"nothing set", "9", {}, {}},
        {"voice off", "9s" + later + "9", {}, {.voice = "It is OFF."}},
        {"kaleidoscope off", "9k" + later + "9", {}, {.kaleidoscope = "It is OFF."}},
        {"both numbers kept",
         "9",
         {{"phone.no", "0161-496-0000"}, {"emergency.no", "112\n"}},
         {.phone = "It is 0161-496-0000.", .emergency = "112"}},
        {"a file of an older version: its first word",
         "9",
         {{"phone.no", "555 1212\n"}},
         {
             .phone = "It is 555.",
         }},
        {"the lock, opened", "9abc", {{"adult.gate", "word ABC\n"}}, {.lock = "It is: A WORD."}},
        {"practice on", "9", {{"practice.on", ""}}, {.practice = "ON."}},
        {"levels kept",
         "9",
         {{"game.levels", "find the number 5\naddition 4\n"}},
         {.levels = "4:1-5 5:ALL 6:TO4 7:ALL"}},
        {"practice switched off again", "9h" + later + "9", {{"practice.on", ""}}, {.practice = "OFF."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program_run run = run_page(c.keys + "<shot>" + later + "<Esc><Esc>y", c.files);
        expect_page_shows(load(last_page_shot(run)), c.want);
    }
}

// The long emergency number: the line drops "for menu item 3" to fit.
TEST(AdultControlState, ALongEmergencyNumberStillFitsItsLine) {
    program_run run = run_page("9<shot>" + later + "<Esc><Esc>y", {{"emergency.no", "0161-496-0000-9"}});
    shot s = load(last_page_shot(run));
    EXPECT_EQ(row_reads(s, 140, {{"  Press  E  now to change the EMERGENCY NUMBER (0161-496-0000-9).", 15}}), "");
}

// The shot taken while the last "speech.drv" played, or (with no sound to
// hear) while "SAVED" stood after it.
std::string shot_while_confirmed(const program_run& run) {
    bool after = false;
    std::string during;
    for (const std::string& line : run.trace) {
        if (line.rfind("voice speech.drv", 0) == 0)
            after = true;
        else if (after && line.rfind("shot ", 0) == 0)
            during = line.substr(5), after = false;
    }
    return run.shots_dir + "/" + during;
}

int confirmation_y(const shot& s) { return (s.height - 1) - 45; }

TEST(AdultControlState, EachChangeIsShownTheMomentItIsMade) {
    {
        SCOPED_TRACE("S");
        shot s = load(shot_while_confirmed(run_page("9s<after 100><shot>" + later + "<Esc>y")));
        expect_page_shows(s, {.voice = "It is OFF."});
    }
    {
        SCOPED_TRACE("K");
        shot s = load(shot_while_confirmed(run_page("9k<after 100><shot>" + later + "<Esc>y")));
        expect_page_shows(s, {.kaleidoscope = "It is OFF."});
    }
    {
        SCOPED_TRACE("H");
        program_run run = run_page("9h<after 100><shot>" + later + "<Esc>y");
        shot s = load(shot_while_confirmed(run));
        expect_page_shows(s, {.practice = "ON."});
        EXPECT_EQ(row_reads(s, confirmation_y(s), {{"  Practice of what is hard is ON", 10}}), "");
        EXPECT_TRUE(std::filesystem::exists(run.data_dir + "/practice.on"));
    }
    {
        SCOPED_TRACE("V");
        program_run run = run_page("9V73<after 100><shot>" + later + "<Esc>y");
        shot s = load(shot_while_confirmed(run));
        expect_page_shows(s, {.levels = "4:ALL 5:ALL 6:ALL 7:1-3"});
        EXPECT_EQ(row_reads(s, confirmation_y(s), {{"  The level is SAVED.", 10}}), "");
        EXPECT_EQ(read_file(run.data_dir + "/game.levels"), "subtraction 3\n");
    }
    {
        SCOPED_TRACE("P, typed with blanks");
        program_run run = run_page("9P0161<Space>496<Space>0000<Enter><after 1200><shot>" + later + "<Esc>y");
        shot s = load(shot_while_confirmed(run));
        expect_page_shows(s, {.phone = "It is 0161-496-0000."});
        EXPECT_EQ(row_reads(s, confirmation_y(s), {{"  The phone number is SAVED.", 10}}), "");
        EXPECT_EQ(read_file(run.data_dir + "/phone.no"), "0161-496-0000");
    }
    {
        SCOPED_TRACE("E");
        program_run run = run_page("9E112<Enter><after 1200><shot>" + later + "<Esc>y", {{"emergency.no", "999"}});
        shot s = load(shot_while_confirmed(run));
        expect_page_shows(s, {.emergency = "112"});
        EXPECT_EQ(row_reads(s, confirmation_y(s), {{"  The emergency number is SAVED.", 10}}), "");
    }
    {
        SCOPED_TRACE("G");
        program_run run = run_page("9GH<after 1200><shot>" + later + "<Esc>y");
        shot s = load(shot_while_confirmed(run));
        expect_page_shows(s, {.lock = "It is: HOLD 9."});
        EXPECT_EQ(row_reads(s, confirmation_y(s), {{"  The lock is SAVED.", 10}}), "");
    }
}

// Spaces typed between a number's groups become '-', so the file holds one
// word; an older file is read as before.
TEST(AdultControlState, NumbersAreKeptAsOneWord) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"0161 496 0000", "0161-496-0000"}, {" 555 1212 ", "555-1212"},      {"555 - 1212", "555-1212"},
        {"555--1212", "555--1212"},         {"+44  20 7946", "+44-20-7946"}, {"112", "112"},
    };
    // A blank in a key script is written <Space>.
    auto typed = [](std::string text) {
        std::string keys;
        for (char c : text) keys += c == ' ' ? std::string("<Space>") : std::string(1, c);
        return keys;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        program_run run =
            run_page("9P" + typed(c.typed) + "<Enter>" + later + "9E" + typed(c.typed) + "<Enter>" + later + "<Esc>y");
        EXPECT_EQ(read_file(run.data_dir + "/phone.no"), c.kept);
        EXPECT_EQ(read_file(run.data_dir + "/emergency.no"), c.kept);
    }
}

}  // namespace
