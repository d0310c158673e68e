// The lock in front of the adult control screen, through the built program:
// off unless chosen; 9 held down for 3 seconds, or a word typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/run_program.h"

namespace {

// 9 pressed in the menu and held for ms: the keyboard's repeats, 25 a second.
std::string nine_held(int ms) {
    std::string keys = "9";
    for (int t = 40; t <= ms; t += 40) keys += "<after 40>9";
    return keys;
}

// After the gate, S on the adult page switches the voice off and plays
// "speech.drv"; in the menu it does nothing.
const std::string then_s = "<after 1500>s<after 3000>";

bool reached_adult_control(const program_run& run) {
    return std::any_of(run.trace.begin(), run.trace.end(),
                       [](const std::string& line) { return line.rfind("voice speech.drv", 0) == 0; });
}

program_run run_with_gate(const char* gate, const std::string& keys) {
    program_args args{.keys = keys + "<Esc>y"};
    args.data_dir = make_temp_dir();
    if (gate) write_file(args.data_dir + "/adult.gate", gate);
    return run_program(args);
}

TEST(AdultGate, HoldingNineOpensOnlyWhenHeldThreeSecondsAlone) {
    struct gate_case {
        const char* what;
        const char* gate;
        std::string keys;
        bool opens;
    };
    const gate_case cases[] = {
        {"no lock chosen: as ever", nullptr, "9", true},
        {"lock file says none", "none\n", "9", true},
        {"held 3 s", "hold\n", nine_held(4000), true},
        {"tapped", "hold\n", "9", false},
        {"tapped again and again", "hold\n", "9<after 300>9<after 300>9<after 300>9<after 300>9<after 300>9", false},
        {"held 2 s", "hold\n", nine_held(2000), false},
        {"held with another key pressed", "hold\n", nine_held(1500) + "<after 40>5" + nine_held(2000), false},
        {"an unknown lock is none", "sesame\n", "9", true},
    };
    for (const gate_case& c : cases) {
        SCOPED_TRACE(c.what);
        program_run run = run_with_gate(c.gate, c.keys + then_s);
        EXPECT_EQ(reached_adult_control(run), c.opens);
        EXPECT_EQ(run.exit_status, 0);
    }
}

TEST(AdultGate, TheWordOpensWhenTypedWholeAndAnyOtherKeyCancels) {
    const struct {
        std::string keys;
        bool opens;
    } cases[] = {
        {"9abc", true}, {"9ABC", true}, {"9abd", false}, {"9ab", false}, {"9xabc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(reached_adult_control(run_with_gate("word ABC\n", c.keys + then_s)), c.opens);
    }
}

// Whatever the lock, Esc then Y leaves: the Esc that cancels the lock asks
// the exit question.
TEST(AdultGate, EscThenYStillLeaves) {
    for (const char* gate : {"hold\n", "word ABC\n"}) {
        SCOPED_TRACE(gate);
        const char* entry = gate[0] == 'w' ? "9<after 100>a<after 100><Esc>y" : "9<after 100>9<after 100><Esc>y";
        program_args args{.keys = entry};
        args.data_dir = make_temp_dir();
        write_file(args.data_dir + "/adult.gate", gate);
        program_run run = run_program(args);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(trace_lines(run, "voice seeya.voc").size(), 1u);
        EXPECT_FALSE(reached_adult_control(run));
    }
}

// G on the adult page chooses the lock and keeps it in the data directory.
TEST(AdultGate, ChosenOnTheAdultPageAndKept) {
    const struct {
        std::string keys;
        const char* kept;
    } cases[] = {
        {"9GH", "hold\n"},
        {"9gw Open sesame 2<Enter>", "word OPENSESAME2\n"},
        {"9GN", "none\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        program_args args{.keys = c.keys + "<after 4000><Esc>y"};
        args.data_dir = make_temp_dir();
        program_run run = run_program(args);
        EXPECT_EQ(read_file(args.data_dir + "/adult.gate"), c.kept);
        EXPECT_EQ(trace_lines(run, "voice speech.drv").size(), 1u);
    }
    // Another key, or a word with no letter or digit, changes nothing.
    for (std::string keys : {"9Gx", "9GW--<Enter>"}) {
        SCOPED_TRACE(keys);
        program_args args{.keys = keys + "<after 4000><Esc>y"};
        args.data_dir = make_temp_dir();
        write_file(args.data_dir + "/adult.gate", "hold\n");
        run_program(args);
        EXPECT_EQ(read_file(args.data_dir + "/adult.gate"), "hold\n");
    }
}

// The lock chosen at the page holds at the next visit, and the next run.
TEST(AdultGate, AChosenLockHoldsNextTime) {
    program_args args{.keys = "9GH<after 4000>9" + then_s + "<Esc>y"};
    args.data_dir = make_temp_dir();
    program_run run = run_program(args);
    EXPECT_EQ(trace_lines(run, "voice speech.drv").size(), 1u);  // G's only: the S was refused
    args.keys = nine_held(4000) + then_s + "<Esc>y";
    EXPECT_TRUE(reached_adult_control(run_program(args)));
}

}  // namespace
