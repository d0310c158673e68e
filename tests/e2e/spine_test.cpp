// The program end to end, headless: start-up order, the menu loop's key
// handling, leaving, and the ways a run ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "spine/activity_table.h"
#include "support/run_program.h"

namespace {

// A digit or letter no row of the program's table starts.
char key_of_no_activity() {
    for (char c : std::string("0ZQXJ"))
        if (std::none_of(std::begin(program_activities), std::end(program_activities),
                         [c](const activity& a) { return a.key == c; }))
            return c;
    return 0;
}

// Index of the first trace line starting with prefix, or -1.
int find_line(const program_run& run, const std::string& prefix, int from = 0) {
    for (size_t i = static_cast<size_t>(from); i < run.trace.size(); ++i)
        if (run.trace[i].compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
    return -1;
}

std::string shot(const program_run& run, int n) {
    char name[16];
    std::snprintf(name, sizeof name, "/%04d.png", n);
    return read_file(run.shots_dir + name);
}

TEST(Spine, GreetsAfterTheMenuAndSaysGoodbyeOnTheWayOut) {
    program_run run = run_program({.keys = "<after 2000><Esc>y", .shots = true});
    EXPECT_EQ(run.exit_status, 0);
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back(), "exit 0");
    // The first wait for a key shows the drawn menu, and the greeting (when
    // the voice layer reports it) comes before it; the farewell after the answer.
    int shot_line = find_line(run, "shot 0001.png");
    int first_key = find_line(run, "key ");
    ASSERT_GE(shot_line, 0);
    EXPECT_LT(shot_line, first_key);
    EXPECT_EQ(run.trace[static_cast<size_t>(first_key)], "key 27");
    int welcome = find_line(run, "voice welcome.voc");
    if (welcome >= 0) {
        EXPECT_LT(welcome, shot_line);
    }
    int seeya = find_line(run, "voice seeya.voc");
    if (seeya >= 0) {
        EXPECT_GT(seeya, find_line(run, "key 121"));
    }
    EXPECT_FALSE(shot(run, 1).empty());
    // The farewell's half-second pause comes after the answer.
    EXPECT_GE(run.times.back() - run.times[static_cast<size_t>(find_line(run, "key 121"))], 500);
}

TEST(Spine, CapitalAnswerLeavesTooAndOtherAnswersStay) {
    EXPECT_EQ(run_program({.keys = "<Esc>Y"}).exit_status, 0);
    program_run stay = run_program({.keys = "<Esc>n"});
    EXPECT_EQ(stay.exit_status, 3);
    EXPECT_EQ(stay.trace.end()[-2], "end-of-script");
}

// Keys that start nothing leave the menu as it was and drop whatever else
// was typed with them, even a digit.
TEST(Spine, OtherKeysDoNothingAndDiscardWhatIsWaiting) {
    const char idle = key_of_no_activity();
    ASSERT_NE(idle, 0);
    program_run run =
        run_program({.keys = std::string("a<after 0>1<after 0>2 <F1> ") + idle + " <Esc>y", .shots = true});
    EXPECT_EQ(run.exit_status, 0);
    std::vector<std::string> keys = trace_lines(run, "key ");
    std::vector<std::string> expected = {"key 97", "key 49", "key 50", "key 0", "key 59", "key " + std::to_string(idle),
                                         "key 27", "key 121"};
    EXPECT_EQ(keys, expected);
    // The menu is the same screen at every wait before Esc, and next to no time
    // went by between the keys: no activity ran.
    int shots_before_esc = static_cast<int>(trace_lines(run, "shot ").size()) - 1;
    ASSERT_GE(shots_before_esc, 2);
    std::string menu = shot(run, 1);
    ASSERT_FALSE(menu.empty());
    for (int n = 2; n <= shots_before_esc; ++n) EXPECT_TRUE(shot(run, n) == menu) << "wait " << n;
    EXPECT_LT(run.times[static_cast<size_t>(find_line(run, "key 27"))] -
                  run.times[static_cast<size_t>(find_line(run, "key 97"))],
              20);
}

TEST(Spine, NoAdapterGivesTheGraphicsMessageAndStatusOne) {
    program_run run = run_program({.keys = "<Esc>y", .extra = {"--adapter", "none"}});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.stderr_text.rfind(" NO GRAPHIC DETECTED - Graphics System Error: ", 0), 0u) << run.stderr_text;
    EXPECT_EQ(run.stderr_text.back(), '\n');
    EXPECT_EQ(std::count(run.stderr_text.begin(), run.stderr_text.end(), '\n'), 1);
    EXPECT_EQ(run.stdout_text, "");           // once, on standard error
    EXPECT_EQ(find_line(run, "voice "), -1);  // no sound touched, nothing said
    EXPECT_EQ(find_line(run, "key "), -1);
    EXPECT_EQ(run.trace.back(), "exit 1");
}

TEST(Spine, UsedUpScriptEndsAtTheNextWaitWithStatusThree) {
    program_run run = run_program({.keys = ""});
    EXPECT_EQ(run.exit_status, 3);
    ASSERT_GE(run.trace.size(), 2u);
    EXPECT_EQ(run.trace.end()[-2], "end-of-script");
    EXPECT_EQ(run.trace.back(), "exit 3");
}

TEST(Spine, UsedUpScriptEndsAMinuteAfterItsLastItemWhenNothingWaits) {
    // The keyboard banger never waits for a key: only the minute ends it.
    program_run run = run_program({.keys = "<after 5000>1", .extra = {"--seed", "7"}});
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_GE(run.times[static_cast<size_t>(find_line(run, "key 49"))], 5000);
    int end = find_line(run, "end-of-script");
    ASSERT_GE(end, 0);
    long ended = run.times[static_cast<size_t>(end)];
    EXPECT_GE(ended, 65000);
    EXPECT_LT(ended, 66000);
}

TEST(Spine, QuitItemClosesInOrderWithStatusZero) {
    program_run run = run_program({.keys = "<quit>"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.trace.back(), "exit 0");
    EXPECT_EQ(find_line(run, "end-of-script"), -1);
}

TEST(Spine, SpeedScalesTheDrawingButNotTheDelays) {
    auto menu_drawn = [](const char* speed) {
        program_run run = run_program({.keys = "<after 3000><Esc>y", .extra = {"--speed", speed}});
        EXPECT_EQ(run.exit_status, 0);
        int welcome = find_line(run, "voice welcome.voc");
        // The farewell's pause after "y" is 500 ms at any speed.
        long pause = run.times.back() - run.times[static_cast<size_t>(find_line(run, "key 121"))];
        EXPECT_GE(pause, 500) << speed;
        EXPECT_LT(pause, 600) << speed;
        return welcome >= 0 ? run.times[static_cast<size_t>(welcome)] : -1;
    };
    long normal = menu_drawn("1"), double_speed = menu_drawn("2");
    ASSERT_GT(normal, 20);
    EXPECT_NEAR(static_cast<double>(double_speed), normal / 2.0, normal * 0.1 + 2);
}

TEST(Spine, BadOptionEndsWithStatusTwoBeforeAnythingRuns) {
    for (std::vector<std::string> extra : {std::vector<std::string>{"--bogus"}, {"--speed", "-1"}}) {
        program_run run = run_program({.keys = "<Esc>y", .extra = extra});
        EXPECT_EQ(run.exit_status, 2) << extra[0];
        EXPECT_TRUE(run.trace.empty()) << extra[0];
    }
    program_run run = run_program({.keys = "<Nope>"});
    EXPECT_EQ(run.exit_status, 2);
}

}  // namespace
