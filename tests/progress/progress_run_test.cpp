// The record as the program keeps it: scripted sessions of each question
// game write exactly their answers, keeping it changes nothing the games
// do, and the adult screen's picture erases it and switches it off for good.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "support/png_read.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    return parts;
}

// The record's lines after the header.
std::vector<std::string> record_lines(const std::string& dir) {
    std::vector<std::string> lines = split(read_file(dir + "/progress.csv"), '\n');
    if (!lines.empty()) {
        EXPECT_EQ(lines.front(), "when,game,question,answer,pressed,result,milliseconds");
        lines.erase(lines.begin());
    }
    return lines;
}

struct session {
    const char* name;
    const char* keys;
    std::vector<std::string> args;
    bool sound;
    // Each answer's line without its time and its milliseconds, as the trace
    // of the same run says it went: the number spoken before the key, the
    // key, and praise or the right answer after it.
    std::vector<std::string> answers;
};

const std::vector<session>& sessions() {
    static const std::vector<session> all = {
        // Asked 1, 3, 4, 5 (said before each key); a letter is kept as a
        // letter; Esc, which ends the game, is no answer.
        {"find the number",
         "4<after 6000>1<after 6000>2<after 6000>a<after 6000>3<after 6000><Esc><after 4000><Esc>y",
         {"--seed", "5"},
         true,
         {"find the number,1,1,1,right", "find the number,3,3,2,wrong", "find the number,4,4,A,wrong",
          "find the number,5,5,3,wrong"}},
        // One balloon (counted aloud after the miss), then three; x goes on
        // after the miss and Esc stops the reward.
        {"easy counting",
         "5 12x3<Esc><Esc>y",
         {"--seed", "7"},
         false,
         {"easy counting,1,1,2,wrong", "easy counting,3,3,3,right"}},
        // q is the key that goes on after a miss, not an answer.
        {"addition",
         "6<after 2500>123q4<Esc><Esc>y",
         {"--seed", "7"},
         false,
         {"addition,1 + 0,1,1,right", "addition,2 + 2,4,3,wrong", "addition,4 + 2,6,4,wrong"}},
        {"subtraction",
         "7123q4<Esc><Esc>y",
         {"--seed", "7"},
         false,
         {"subtraction,1 - 0,1,1,right", "subtraction,2 - 1,1,3,wrong", "subtraction,3 - 2,1,4,wrong"}},
    };
    return all;
}

program_run run_session(const session& s, const std::string& data_dir = "", bool unprivileged = false) {
    return run_program(
        {.keys = s.keys, .extra = s.args, .data_dir = data_dir, .sound = s.sound, .unprivileged = unprivileged});
}

TEST(ProgressRun, EachGameWritesExactlyItsAnswers) {
    for (const session& s : sessions()) {
        SCOPED_TRACE(s.name);
        const std::time_t before = std::time(nullptr);
        const program_run run = run_session(s);
        ASSERT_EQ(run.exit_status, 0);
        const std::vector<std::string> lines = record_lines(run.data_dir);
        ASSERT_EQ(lines.size(), s.answers.size());
        std::string previous_when;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::vector<std::string> fields = split(lines[i], ',');
            ASSERT_EQ(fields.size(), 7u) << lines[i];
            EXPECT_EQ(fields[1] + "," + fields[2] + "," + fields[3] + "," + fields[4] + "," + fields[5], s.answers[i]);
            // A headless run's answers are timed on its virtual clock, from
            // the moment it started.
            std::tm start{};
            localtime_r(&before, &start);
            char earliest[32];
            std::strftime(earliest, sizeof earliest, "%Y-%m-%d %H:%M:%S", &start);
            EXPECT_GE(fields[0], std::string(earliest).substr(0, 16)) << lines[i];
            EXPECT_GE(fields[0], previous_when);
            previous_when = fields[0];
        }
    }
}

// The time of an answer runs from the question being put to the key: in the
// sums, from the "=" (said right after it) to the key.
TEST(ProgressRun, AnAnswersTimeRunsFromTheQuestionToTheKey) {
    const session& addition = sessions()[2];
    const program_run run = run_session(addition);
    long equal_at = -1, key_at = -1;
    for (size_t i = 0; i < run.trace.size() && key_at < 0; ++i) {
        if (run.trace[i] == "voice equal.voc silent") equal_at = run.times[i];
        if (equal_at >= 0 && run.trace[i] == "key 49") key_at = run.times[i];
    }
    ASSERT_GE(key_at, 0);
    const std::vector<std::string> fields = split(record_lines(run.data_dir).at(0), ',');
    const long ms = std::stol(fields.at(6));
    EXPECT_GT(ms, 2000);  // the key came 2.5 s after the menu's, the sum took a little of it
    EXPECT_LE(ms, key_at - equal_at + 5);
    EXPECT_GE(ms, key_at - equal_at);
}

// Keeping the record takes no time of the games' clock and shows nothing:
// recording on, off, or into a folder that cannot be written, every game
// runs the same, to the millisecond.
TEST(ProgressRun, KeepingTheRecordChangesNothingTheGamesDo) {
    for (const session& s : sessions()) {
        SCOPED_TRACE(s.name);
        const program_run on = run_session(s);
        ASSERT_FALSE(record_lines(on.data_dir).empty());

        const std::string off_dir = make_temp_dir();
        write_file(off_dir + "/progress.off", "");
        const program_run off = run_session(s, off_dir);
        EXPECT_FALSE(fs::exists(off_dir + "/progress.csv"));

        const std::string read_only = make_temp_dir();
        chmod(read_only.c_str(), 0555);
        const program_run unwritable = run_session(s, read_only, true);
        EXPECT_FALSE(fs::exists(read_only + "/progress.csv"));

        for (const program_run* other : {&off, &unwritable}) {
            EXPECT_EQ(other->exit_status, on.exit_status);
            EXPECT_EQ(other->trace, on.trace);
            EXPECT_EQ(other->times, on.times);
            EXPECT_EQ(other->stdout_text, on.stdout_text);
        }
    }
}

// X then N keeps the record, X then Y erases it; O switches recording off
// for this run and the next, until O again. Each visit of the picture ends
// with another key, back to the menu.
TEST(ProgressRun, ThePictureErasesTheRecordAndSwitchesItOffForGood) {
    const std::string dir = make_temp_dir();
    const session& find = sessions()[0];
    run_session(find, dir);
    ASSERT_EQ(record_lines(dir).size(), 4u);

    program_run kept = run_program({.keys = "9RXn<Esc><Esc>y", .data_dir = dir, .shots = true});
    EXPECT_EQ(kept.exit_status, 0);
    EXPECT_EQ(record_lines(dir).size(), 4u);
    program_run erased = run_program({.keys = "9RXy<Esc><Esc>y", .data_dir = dir});
    EXPECT_EQ(erased.exit_status, 0);
    EXPECT_FALSE(fs::exists(dir + "/progress.csv"));
    EXPECT_EQ(trace_lines(erased, "voice speech.drv").size(), 1u);  // the "OK" of a change

    program_run off = run_program({.keys = "9RO<Esc><Esc>y", .data_dir = dir, .shots = true});
    EXPECT_EQ(off.exit_status, 0);
    EXPECT_TRUE(fs::exists(dir + "/progress.off"));
    run_session(find, dir);
    EXPECT_FALSE(fs::exists(dir + "/progress.csv"));

    program_run on = run_program({.keys = "9RO<Esc><Esc>y", .data_dir = dir});
    EXPECT_FALSE(fs::exists(dir + "/progress.off"));
    run_session(find, dir);
    EXPECT_EQ(record_lines(dir).size(), 4u);
}

// The adult screen says whether recording is on, on R's own line: its
// picture with recording off differs from the one with recording on there
// and nowhere else.
TEST(ProgressRun, TheAdultScreenShowsWhetherRecordingIsOn) {
    const std::string on_dir = make_temp_dir(), off_dir = make_temp_dir();
    write_file(off_dir + "/progress.off", "");
    const program_run on = run_program({.keys = "9", .data_dir = on_dir, .shots = true});
    const program_run off = run_program({.keys = "9", .data_dir = off_dir, .shots = true});
    int width = 0, height = 0, w = 0, h = 0;
    std::vector<uint32_t> a, b;
    ASSERT_TRUE(read_png_rgb(on.shots_dir + "/0002.png", width, height, a));
    ASSERT_TRUE(read_png_rgb(off.shots_dir + "/0002.png", w, h, b));
    ASSERT_EQ(a.size(), b.size());
    int first = height, last = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a[size_t(y) * size_t(width) + size_t(x)] != b[size_t(y) * size_t(width) + size_t(x)]) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
    // R's line: 100 rows into the page, which starts 26 rows down.
    EXPECT_GE(first, 126);
    EXPECT_LT(last, 134);
    EXPECT_GE(last, first);
}

TEST(ProgressRun, TheSummaryIsPrintedForATerminal) {
    // Keys a child's time apart: keys at once would be banging, kept apart.
    const program_run game = run_program(
        {.keys = "6<after 2500>1<after 1500>2<after 1500>3<after 1500>q<after 1500>4<after 1500><Esc><Esc>y",
         .extra = {"--seed", "7"}});
    const program_run printed = run_program({.keys = "", .extra = {"--progress"}, .data_dir = game.data_dir});
    EXPECT_EQ(printed.exit_status, 0);
    for (const char* part : {"3 answers, 2 right (67%)", "  addition         3 answers, 2 right (67%)",
                             "  addition: asked 5, pressed 3: 1 time", "(recording on)"})
        EXPECT_NE(printed.stdout_text.find(part), std::string::npos) << part << "\n" << printed.stdout_text;
    EXPECT_EQ(trace_lines(printed, "voice").size(), 0u);  // no screen, no voice: only the text
}

}  // namespace
