// The lock in front of the adult control screen, through the built program:
// off unless chosen; 9 held down for 3 seconds, or a word typed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "support/png_read.h"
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
        {"a lock the program does not know keeps the hold", "sesame\n", "9", false},
        {"... held 3 s, it opens", "sesame\n", nine_held(4000), true},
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
    // Another key, or a word with no letter, changes nothing.
    for (std::string keys : {"9Gx", "9GW--<Enter>", "9GW!!!<Enter>", "9GW1234<Enter>"}) {
        SCOPED_TRACE(keys);
        program_args args{.keys = keys + "<after 4000><Esc>y"};
        args.data_dir = make_temp_dir();
        write_file(args.data_dir + "/adult.gate", "hold\n");
        run_program(args);
        EXPECT_EQ(read_file(args.data_dir + "/adult.gate"), "hold\n");
    }
}

// The word is kept as a salted hash in a file of the grown-ups' alone, and
// opens the page typed in either case; an older file's word in clear still
// opens it and is hashed from then on.
TEST(AdultGate, TheWordIsKeptHashedAndAnOlderClearWordStillWorks) {
    program_args args{.keys = "9gw<Space>Open<Space>sesame<Space>2<Enter><after 4000><Esc>y"};
    args.data_dir = make_temp_dir();
    run_program(args);
    const std::string path = args.data_dir + "/adult.gate";
    const std::string kept = read_file(path);
    EXPECT_EQ(kept.rfind("hashed-word pbkdf2-sha256 ", 0), 0u) << kept;
    EXPECT_EQ(kept.find("OPENSESAME2"), std::string::npos);
    EXPECT_EQ(kept.find("opensesame2"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    args.keys = "9opensesame2" + then_s + "<Esc>y";
    EXPECT_TRUE(reached_adult_control(run_program(args)));
    args.keys = "9opensesame3" + then_s + "<Esc>y";
    EXPECT_FALSE(reached_adult_control(run_program(args)));
    // The same word chosen twice is kept under another salt.
    args.keys = "9opensesame2<after 1500>GW<Space>opensesame2<Enter><after 4000><Esc>y";
    program_run again = run_program(args);
    EXPECT_TRUE(reached_adult_control(again));
    EXPECT_NE(read_file(path), kept);

    for (const char* old : {"word ABC\n", "word abc\n"}) {
        SCOPED_TRACE(old);
        program_args older{.keys = "9abc" + then_s + "<Esc>y"};
        older.data_dir = make_temp_dir();
        write_file(older.data_dir + "/adult.gate", old);
        chmod((older.data_dir + "/adult.gate").c_str(), 0644);
        EXPECT_TRUE(reached_adult_control(run_program(older)));
        const std::string rewritten = read_file(older.data_dir + "/adult.gate");
        EXPECT_EQ(rewritten.rfind("hashed-word ", 0), 0u) << rewritten;
        EXPECT_EQ(rewritten.find("ABC"), std::string::npos);
        ASSERT_EQ(stat((older.data_dir + "/adult.gate").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_TRUE(reached_adult_control(run_program(older)));  // the hashed file opens as well
    }
}

// A lock file that cannot be read or is not understood never opens the
// page: the hold stands, and standard error names the file and why.
TEST(AdultGate, AFileThatCannotBeUsedKeepsTheHoldAndSaysWhy) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* why;  // empty: understood, no message
    } cases[] = {
        {"a keyword in capitals", [](const std::string& p) { write_file(p, "HOLD\n"); }, ""},
        {"a byte order mark", [](const std::string& p) { write_file(p, "\xEF\xBB\xBFhold\r\n"); }, ""},
        {"a word in small letters", [](const std::string& p) { write_file(p, "word secret\n"); }, ""},
        {"an empty file", [](const std::string& p) { write_file(p, ""); }, "is empty, not a lock"},
        {"a word that is no word", [](const std::string& p) { write_file(p, "word !!!\n"); },
         "is not a lock this program knows"},
        {"a hash cut short", [](const std::string& p) { write_file(p, "hashed-word pbkdf2-sha256 10 00 12\n"); },
         "is not a lock this program knows"},
        {"a directory", [](const std::string& p) { fs::create_directory(p); }, "cannot be read"},
        {"a FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, "cannot be read"},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "cannot be read"},
        {"a link to nowhere", [](const std::string& p) { fs::create_symlink(p + ".gone", p); }, "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program_args args{.keys = "9" + then_s + "<Esc>y"};
        args.data_dir = make_temp_dir();
        const std::string path = args.data_dir + "/adult.gate";
        c.make(path);
        program_run run = run_program(args);
        EXPECT_FALSE(reached_adult_control(run));
        EXPECT_EQ(run.exit_status, 0);
        if (c.why[0] == '\0') {
            EXPECT_EQ(run.stderr_text.find("adult.gate"), std::string::npos) << run.stderr_text;
        } else {
            EXPECT_NE(run.stderr_text.find("voxamelo: " + path + ": " + c.why), std::string::npos) << run.stderr_text;
            EXPECT_NE(run.stderr_text.find("hold 9"), std::string::npos);
        }
        if (std::string(c.what).find("small") != std::string::npos) {
            args.keys = "9secret" + then_s + "<Esc>y";
            EXPECT_TRUE(reached_adult_control(run_program(args)));
        } else {
            args.keys = nine_held(4000) + then_s + "<Esc>y";
            EXPECT_TRUE(reached_adult_control(run_program(args)));
        }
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

namespace {

// Yellow (colour 14) in the bottom rows of a shot, where the page's prompts stand.
bool yellow_at_the_bottom(const std::string& png) {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    if (!read_png_rgb(png, width, height, rgb)) return false;
    for (int y = height - 60; y < height - 10; ++y)
        for (int x = 0; x < width; ++x)
            if (rgb[size_t(y) * size_t(width) + size_t(x)] == 0xFFFF55) return true;
    return false;
}

// A word with no letter is refused on the page, which waits for a key.
TEST(AdultGate, AWordWithNoLetterIsRefusedOnThePage) {
    program_args args{.keys = "9GW!!!<Enter>x<after 3000><Esc>y", .shots = true};
    program_run run = run_program(args);
    // Shots: the menu, the page, the lock's prompt, the word's, one a typed
    // key, then the refusal waiting for its key.
    EXPECT_FALSE(yellow_at_the_bottom(run.shots_dir + "/0007.png"));
    EXPECT_TRUE(yellow_at_the_bottom(run.shots_dir + "/0008.png"));
    EXPECT_EQ(trace_lines(run, "voice speech.drv").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(run.data_dir + "/adult.gate"));
}

}  // namespace
