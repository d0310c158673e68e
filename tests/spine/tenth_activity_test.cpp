// A tenth activity is one row: the tests' nine-row table with one more row
// is drawn, clicked and pressed on each of the three layouts, with nothing
// else changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input/keys.h"
#include "platform/run/runtime.h"
#include "platform/run/trace.h"
#include "platform/start/start.h"
#include "platform/surface/gfx.h"
#include "spine/activity_table.h"
#include "spine/menu.h"
#include "spine/menu_layout.h"
#include "spine/nine_rows.h"
#include "spine/startup.h"
#include "state/program_state.h"
#include "support/run_program.h"
#include "support/screen_picture.h"

namespace {

int tenth_runs = 0;
void tenth_room() {
    ++tenth_runs;
    trace_event("tenth room");
}

std::vector<activity> ten_activities() {
    std::vector<activity> rows(std::begin(nine_rows), std::end(nine_rows));
    rows.push_back({'0', "TENTH ROOM", "5-8", tenth_room});
    return rows;
}

// The program's own table back after each test, whatever it checked.
class TenthActivity : public ::testing::Test {
protected:
    std::vector<activity> rows = ten_activities();
    void SetUp() override { set_menu_activities(rows); }
    void TearDown() override { set_menu_activities(program_activities); }
};

struct layout_case {
    const char* name;  // the adapter, as --adapter names it
    int16_t driver, mode;
    int prompt_offset;  // the prompt's distance from the bottom
    int box_fill;       // an entry's face where no letter is
};

constexpr layout_case layouts[] = {
    {"ega", GFX_EGA, 1, 18, 7},
    {"cga", GFX_CGA, 4, 15, 0},
    {"herc", GFX_HERC, 0, 20, 0},
};

TEST_F(TenthActivity, TheMenuMakesRoomForItOnEachLayout) {
    for (const layout_case& l : layouts) {
        SCOPED_TRACE(l.name);
        open_screen(l.driver, l.mode);
        draw_menu_screen();
        ASSERT_EQ(menu_item_count(), 11);
        EXPECT_STREQ(menu_items[9].label, " 0 - TENTH ROOM         ");
        EXPECT_STREQ(menu_items[10].label, " Esc - EXIT to DOS      ");
        EXPECT_EQ(menu_items[9].key, '0');
        EXPECT_EQ(menu_items[10].key, keys::esc);
        // Evenly spaced, in order, and the last box still clear of the prompt.
        for (int i = 1; i < 11; ++i) {
            SCOPED_TRACE(i);
            EXPECT_GT(menu_items[i].y, menu_items[i - 1].y);
            EXPECT_LE(std::abs((menu_items[i].y - menu_items[i - 1].y) - (menu_items[1].y - menu_items[0].y)), 1);
            EXPECT_GT(menu_items[i].right, menu_items[i].x);  // drawn
        }
        EXPECT_LT(menu_items[10].bottom, state.max_y - l.prompt_offset);
        // The tenth entry's box was drawn: its face has letters on it.
        const menu_item& tenth = menu_items[9];
        int letters = 0;
        for (int y = tenth.y + 3; y < tenth.y + 9; ++y)
            for (int x = tenth.x + 3; x < tenth.x + 60; ++x) letters += pixel(x, y) != l.box_fill;
        EXPECT_GT(letters, 10);
    }
}

TEST_F(TenthActivity, ItsAgeGroupAndTheNewPromptAreShown) {
    EXPECT_EQ(menu_prompt(), "PLEASE ENTER A MENU NUMBER (1-0) ?");
    open_screen(GFX_EGA, 1);
    draw_menu_screen();
    // The age column is red, at 375 beside each row that has an age group.
    const menu_item& tenth = menu_items[9];
    int red = 0;
    for (int y = tenth.y + 10; y < tenth.y + 18; ++y)
        for (int x = 375; x < 375 + 24; ++x) red += pixel(x, y) == 4;
    EXPECT_GT(red, 10);
    const menu_item& adult = menu_items[8];  // no age group: none drawn
    for (int y = adult.y + 10; y < adult.y + 18; ++y)
        for (int x = 375; x < 375 + 24; ++x) ASSERT_NE(pixel(x, y), 4) << x << "," << y;
}

TEST_F(TenthActivity, AClickOnItGivesItsKeyAndItsKeyRunsIt) {
    for (const layout_case& l : layouts) {
        SCOPED_TRACE(l.name);
        open_screen(l.driver, l.mode);
        draw_menu_screen();
        const menu_item& tenth = menu_items[9];
        const int x = tenth.x + 100, y = tenth.y + 4;
        EXPECT_EQ(menu_entry_at(x, y), 9);
        EXPECT_EQ(menu_items[menu_entry_at(x, y)].key, '0');  // what read_menu_key gives for it
    }
    tenth_runs = 0;
    const activity* row = activity_for_key('0');
    ASSERT_NE(row, nullptr);
    row->run();
    EXPECT_EQ(tenth_runs, 1);
    EXPECT_EQ(activity_for_key('A'), nullptr);
}

TEST_F(TenthActivity, PressingItChangesItsBoxAndNothingElse) {
    for (const layout_case& l : layouts) {
        SCOPED_TRACE(l.name);
        open_screen(l.driver, l.mode);
        draw_menu_screen();
        picture before = picture_now();
        state.menu_choice = 9;
        highlight_menu_item();
        picture after = picture_now();
        const menu_item& tenth = menu_items[9];
        // The pressed box starts at the entry's corner (its text size is the
        // colour menu's, so on the small layouts it reaches further) and
        // covers the entry; the entries above it stay as they were.
        extent changed =
            extent_of([&](int x, int y) { return before.at(x, y) != after.at(x, y); }, after.width, after.height);
        EXPECT_GE(changed.left, tenth.x);
        EXPECT_LE(changed.left, tenth.x + 4);
        EXPECT_GE(changed.top, tenth.y);
        EXPECT_LE(changed.top, tenth.y + 4);
        EXPECT_GE(changed.right, tenth.right - 4);
        EXPECT_GE(changed.bottom, tenth.bottom - 4);

        // The Esc entry, now eleventh, is pressed on leaving as before.
        state.menu_choice = 10;
        highlight_menu_item();
        picture leaving = picture_now();
        const menu_item& esc = menu_items[10];
        int esc_changed = 0;
        for (int y = esc.y; y <= esc.bottom; ++y)
            for (int x = esc.x; x <= esc.right; ++x) esc_changed += leaving.at(x, y) != after.at(x, y);
        EXPECT_GT(esc_changed, 50);
    }
}

// The program itself, run in a child on the ten rows with a key script: its
// trace and exit status.
struct scripted_run {
    int status = -1;
    std::vector<std::string> trace;  // without the time stamps
};

scripted_run run_on_ten_rows(const std::vector<activity>& rows, const char* adapter, const std::string& keys) {
    const std::string work = make_temp_dir();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null_out = open("/dev/null", O_WRONLY);
        if (null_out >= 0) {
            dup2(null_out, 1);
            dup2(null_out, 2);
        }
        std::vector<std::string> args = {"voxamelo",      "--headless", "--no-sound", "--data-dir", work, "--trace",
                                         work + "/trace", "--adapter",  adapter,      "--keys",     keys};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (platform_start(static_cast<int>(args.size()), argv.data()) != -1) _exit(90);
        platform_finish(voxamelo_main(rows));
        _exit(0);
    }
    scripted_run run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream trace(read_file(work + "/trace"));
    for (std::string line; std::getline(trace, line);)
        if (const size_t space = line.find(' '); space != std::string::npos)
            run.trace.push_back(line.substr(space + 1));
    return run;
}

TEST_F(TenthActivity, AScriptedClickOnItsEntryRunsItOnEachLayout) {
    for (const layout_case& l : layouts) {
        SCOPED_TRACE(l.name);
        open_screen(l.driver, l.mode);
        draw_menu_screen();
        const menu_item& tenth = menu_items[9];
        const std::string at = std::to_string(tenth.x + 100) + " " + std::to_string(tenth.y + 4);
        scripted_run run = run_on_ten_rows(rows, l.name, "<move " + at + "><ldown><lup><Esc>y");
        EXPECT_EQ(run.status, 0);
        // The click, then the tenth row's activity, then the way out.
        size_t click = run.trace.size();
        for (size_t i = 0; i < run.trace.size() && click == run.trace.size(); ++i)
            if (run.trace[i].rfind("click ", 0) == 0) click = i;
        ASSERT_LT(click, run.trace.size()) << "no click arrived";
        EXPECT_NE(std::find(run.trace.begin() + static_cast<long>(click), run.trace.end(), "tenth room"),
                  run.trace.end())
            << "the click did not run the tenth activity";
        // The same as the tenth row's key, from the same place.
        scripted_run by_key = run_on_ten_rows(rows, l.name, "<move " + at + ">0<lup><Esc>y");
        run.trace[click] = "key 48";
        EXPECT_EQ(run.trace, by_key.trace);
    }
}

}  // namespace
