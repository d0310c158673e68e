// The adult control screen driven through the built program with key scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

// Voice names in the order they were asked for, without their outcome.
std::vector<std::string> voices(const program_run& run) {
    std::vector<std::string> names;
    for (auto& line : trace_lines(run, "voice ")) {
        std::string rest = line.substr(6);
        names.push_back(rest.substr(0, rest.find(' ')));
    }
    return names;
}

long count(const std::vector<std::string>& names, const std::string& name) {
    return std::count(names.begin(), names.end(), name);
}

// The digits the phone screen spoke, from "phoneno.voc" to the next other voice.
std::string spoken_number(const program_run& run) {
    auto names = voices(run);
    auto it = std::find(names.begin(), names.end(), "phoneno.voc");
    std::string digits;
    if (it == names.end()) return digits;
    for (++it; it != names.end() && it->size() == 5 && it->substr(1) == ".voc"; ++it)
        digits += (*it)[0];
    return digits;
}

// The menu is drawn again after each visit and waiting keys are dropped: the
// next menu key comes once it stands.
const std::string later = " <after 3000>";

program_run run_in(const std::string& dir, const std::string& keys) {
    program_args args;
    args.keys = keys;
    args.data_dir = dir;
    return run_program(args);
}

TEST(AdultControl, VoiceSwitchTogglesAndSpeechDrvPlaysEitherWay) {
    // On -> off (the next menu choice is silent) -> on again over two visits.
    auto run = run_in(make_temp_dir(), "9s" + later + "9x" + later + "9S" + later + "9x" + later + "<Esc>y");
    std::vector<std::string> expected = {"welcome.voc", "THANKYOU.voc", "speech.drv",
                                         "speech.drv", "THANKYOU.voc", "seeya.voc"};
    EXPECT_EQ(voices(run), expected);
    EXPECT_EQ(trace_lines(run, "exit").size(), 1u);
}

// How long the phone screen takes from its continue key to the emergency
// screen: its kaleidoscope runs in between only when the switch is on.
long kaleidoscope_gap(const std::string& before) {
    std::string dir = make_temp_dir();
    write_file(dir + "/phone.no", "1");
    auto run = run_in(dir, before + "3x");
    long continued = -1;
    for (size_t i = 0; i < run.trace.size(); ++i) {
        if (run.trace[i] == "key 120") continued = run.times[i];
        if (continued >= 0 && run.trace[i].rfind("voice EMERGENC.voc", 0) == 0) return run.times[i] - continued;
    }
    return -1;
}

TEST(AdultControl, KaleidoscopeSwitchTogglesOverTwoVisits) {
    long on = kaleidoscope_gap("");
    long off = kaleidoscope_gap("9k" + later);
    long on_again = kaleidoscope_gap("9k" + later + "9K" + later);
    ASSERT_GT(off, 0);
    EXPECT_LT(off * 2, on);
    EXPECT_LT(off * 2, on_again);
}

TEST(AdultControl, OtherKeysLeaveAtOnceWithNothingChanged) {
    for (std::string key : {"<Esc>", "<Enter>", "q", "<F1>", "8", "<Space>"}) {
        SCOPED_TRACE(key);
        std::string dir = make_temp_dir();
        write_file(dir + "/phone.no", "555-1212");
        auto run = run_in(dir, "9" + key + later + "9x" + later + "<Esc>y");
        auto names = voices(run);
        EXPECT_EQ(count(names, "speech.drv"), 0);
        EXPECT_EQ(count(names, "THANKYOU.voc"), 2);   // the voice stayed on
        EXPECT_EQ(read_file(dir + "/phone.no"), "555-1212");
    }
}

TEST(AdultControl, TypedNumberIsStoredAndShownOnThePhoneScreen) {
    std::string dir = make_temp_dir();   // no phone.no yet: it is created
    auto run = run_in(dir, "9P555-1212<Enter>" + later + "3<Esc><Esc>" + later + "<Esc>y");
    EXPECT_EQ(read_file(dir + "/phone.no"), "555-1212");
    EXPECT_EQ(count(voices(run), "speech.drv"), 1);
    EXPECT_EQ(spoken_number(run), "5551212");
    EXPECT_EQ(run.stdout_text.find("Can not write"), std::string::npos);
}

TEST(AdultControl, StoringReplacesOrKeepsTheFile) {
    struct entry {
        const char* keys;
        const char* before;
        const char* after;
    } cases[] = {
        {"9p911<Enter>", "0123456789012345678", "911"},      // shorter replaces it whole
        {"9P<Enter>", "555-1212\n", "555-1212\n"},           // an empty line keeps it
        {"9P12345678901234567890123<Enter>", "1", "1234567890123456789"},   // 19 at most
        {"9P12<Backspace>3<Enter>", "1", "13"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string dir = make_temp_dir();
        write_file(dir + "/phone.no", c.before);
        auto run = run_in(dir, std::string(c.keys) + later + "<Esc>y");
        EXPECT_EQ(read_file(dir + "/phone.no"), c.after);
        EXPECT_EQ(count(voices(run), "speech.drv"), 1);
        std::vector<std::string> left;
        for (auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"phone.no"});
    }
}

TEST(AdultControl, UnwritableFileIsReportedAndTheProgramGoesOn) {
    std::string dir = make_temp_dir();
    fs::create_directory(dir + "/phone.no");
    auto run = run_in(dir, "9P555<Enter>" + later + "9x" + later + "<Esc>y");
    EXPECT_NE(run.stdout_text.find("Can not write phone.no file.\n"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir + "/phone.no"));
    auto names = voices(run);
    EXPECT_EQ(count(names, "speech.drv"), 1);
    EXPECT_EQ(count(names, "seeya.voc"), 1);
}

}  // namespace
