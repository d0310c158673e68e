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
    for (++it; it != names.end() && it->size() == 5 && it->substr(1) == ".voc"; ++it) digits += (*it)[0];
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
                                         "speech.drv",  "THANKYOU.voc", "seeya.voc"};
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
        EXPECT_EQ(count(names, "THANKYOU.voc"), 2);  // the voice stayed on
        EXPECT_EQ(read_file(dir + "/phone.no"), "555-1212");
    }
}

TEST(AdultControl, TypedNumberIsStoredAndShownOnThePhoneScreen) {
    std::string dir = make_temp_dir();  // no phone.no yet: it is created
    auto run = run_in(dir, "9P555-1212<Enter>" + later + "3<Esc><Esc>" + later + "<Esc>y");
    EXPECT_EQ(read_file(dir + "/phone.no"), "555-1212");
    EXPECT_EQ(count(voices(run), "speech.drv"), 1);
    EXPECT_EQ(spoken_number(run), "5551212");
    EXPECT_EQ(run.stderr_text.find("cannot write"), std::string::npos);
}

TEST(AdultControl, StoringReplacesOrKeepsTheFile) {
    struct entry {
        const char* keys;
        const char* file;
        const char* before;
        const char* after;
    } cases[] = {
        {"9p911<Enter>", "phone.no", "0123456789012345678", "911"},                // shorter replaces it whole
        {"9P<Enter>", "phone.no", "555-1212\n", "555-1212\n"},                     // an empty line keeps it
        {"9P12345678901234567890123<Enter>", "phone.no", "1", "123456789012345"},  // what the screen shows
        {"9P12<Backspace>3<Enter>", "phone.no", "1", "13"},
        {"9e999<Enter>", "emergency.no", "0123456789", "999"},  // the emergency number alike
        {"9E<Enter>", "emergency.no", "112\n", "112\n"},
        {"9E12345678901234567890123<Enter>", "emergency.no", "1", "123456789012345"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string dir = make_temp_dir();
        write_file(dir + "/" + c.file, c.before);
        auto run = run_in(dir, std::string(c.keys) + later + "<Esc>y");
        EXPECT_EQ(read_file(dir + "/" + c.file), c.after);
        EXPECT_EQ(count(voices(run), "speech.drv"), 1);
        std::vector<std::string> left;
        for (auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{c.file});
    }
}

TEST(AdultControl, ANumberIsKeptOnlyAsFarAsThePhoneScreenShowsAndSaysIt) {
    // 17 typed characters: the entry takes 15, and the phone screen shows and
    // says all of what was kept.
    std::string dir = make_temp_dir();
    auto run = run_in(dir, "9P0044<Space>161<Space>496<Space>0000<Enter>" + later + "3<Esc><Esc>" + later + "<Esc>y");
    EXPECT_EQ(read_file(dir + "/phone.no"), "0044-161-496-00");
    EXPECT_EQ(spoken_number(run), "004416149600");
}

// A key typed while "SAVED" stands is the menu's next key, not lost: 3
// starts the phone screen, which says the number just kept.
TEST(AdultControl, AKeyTypedWhileSavedStandsIsReadByTheMenu) {
    for (const char* entry : {"9P555<Enter>", "9E112<Enter>", "9GW<Space>lock<Enter>"}) {
        SCOPED_TRACE(entry);
        std::string dir = make_temp_dir();
        auto run = run_in(dir, std::string(entry) + "<after 1000>3<after 3000><Esc>" + later + "<Esc>y");
        EXPECT_EQ(count(voices(run), "phoneno.voc"), 1);
        EXPECT_EQ(count(voices(run), "THANKYOU.voc"), 2);  // entries 9 and 3
    }
}

// The voices the emergency screen said after "EMERGENC.voc", up to the next other voice.
std::string spoken_emergency(const program_run& run) {
    auto names = voices(run);
    auto it = std::find(names.begin(), names.end(), "EMERGENC.voc");
    std::string digits;
    if (it == names.end()) return digits;
    for (++it; it != names.end() && it->size() == 5 && it->substr(1) == ".voc"; ++it) digits += (*it)[0];
    return digits;
}

// Through the phone screen (kaleidoscope off) to the emergency screen and back to the menu.
const std::string to_emergency = "9K" + later + "3 <after 8000> x <after 8000> <Esc>" + later;

TEST(AdultControl, TypedEmergencyNumberIsStoredAndSaidOnTheEmergencyScreen) {
    std::string dir = make_temp_dir();  // no emergency.no yet: it is created
    auto run = run_in(dir, "9E112<Enter>" + later + to_emergency + "<Esc>y");
    EXPECT_EQ(read_file(dir + "/emergency.no"), "112");
    EXPECT_EQ(count(voices(run), "speech.drv"), 2);  // E, then K
    EXPECT_EQ(spoken_emergency(run), "112");
    EXPECT_EQ(run.stderr_text.find("cannot write"), std::string::npos);
    // The phone number is another file, left as it was.
    EXPECT_FALSE(fs::exists(dir + "/phone.no"));
}

TEST(AdultControl, WithoutAStoredEmergencyNumberTheScreenSays911) {
    auto run = run_in(make_temp_dir(), to_emergency + "<Esc>y");
    EXPECT_EQ(spoken_emergency(run), "911");
}

// A number that could not be stored: the message stays on the page until a
// key, which does nothing else (a "3" there starts no phone screen); then the
// menu comes back as ever.
const std::string dismiss = "3" + later;

// The screen says the line it always said; standard error (once) names the
// file and the reason.
void expect_message_kept(const program_run& run, const char* message, const std::string& on_stderr) {
    EXPECT_EQ(trace_lines(run, std::string("stdout ") + message).size(), 1u);
    EXPECT_NE(run.stderr_text.find(on_stderr), std::string::npos) << run.stderr_text;
    EXPECT_EQ(run.stderr_text.find("Can not write"), std::string::npos) << run.stderr_text;
    EXPECT_EQ(run.stdout_text, "");
    size_t drv = 0;
    while (drv < run.trace.size() && run.trace[drv].rfind("voice speech.drv", 0) != 0) ++drv;
    ASSERT_LT(drv + 2, run.trace.size());
    EXPECT_EQ(run.trace[drv + 1], "key 51");
    EXPECT_NE(run.trace[drv + 2].rfind("voice THANKYOU.voc", 0), 0u) << run.trace[drv + 2];
}

TEST(AdultControl, UnwritableFileIsReportedAndKeptOnScreenUntilAKey) {
    std::string dir = make_temp_dir();
    fs::create_directory(dir + "/phone.no");
    auto run = run_in(dir, "9P555<Enter>" + later + dismiss + "9x" + later + "<Esc>y");
    expect_message_kept(run, "Can not write phone.no file.\\n",
                        "voxamelo: cannot write " + dir + "/phone.no: not a plain file\n");
    EXPECT_TRUE(fs::is_directory(dir + "/phone.no"));
    auto names = voices(run);
    EXPECT_EQ(count(names, "speech.drv"), 1);
    EXPECT_EQ(count(names, "seeya.voc"), 1);
}

TEST(AdultControl, UnwritableDataDirectoryKeepsTheMessageAnd911) {
    std::string dir = make_temp_dir();
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    program_args args{
        .keys = "9E112<Enter>" + later + dismiss + to_emergency + "<Esc>y", .data_dir = dir, .unprivileged = true};
    auto run = run_program(args);
    expect_message_kept(run, "Can not write emergency.no file.\\n",
                        "voxamelo: cannot write " + dir + "/emergency.no: Permission denied\n");
    EXPECT_FALSE(fs::exists(dir + "/emergency.no"));
    EXPECT_EQ(spoken_emergency(run), "911");
}

}  // namespace
