// Voices through the whole program, headless: a parent's own file replaces
// the shipped one and gives way to it when it cannot be played, a broken
// shipped one is reported or silently skipped as it must be, the program goes
// on, and keys typed while a voice plays wait for it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "support/run_program.h"
#include "voc_builder.h"

namespace fs = std::filesystem;

namespace {

// 8-bit sound at 10 kHz lasting ms.
std::string voice_of(int ms) {
    voc_builder b;
    b.sound(156, 0, std::vector<uint8_t>(static_cast<size_t>(ms) * 10, 0xA0)).end();
    return std::string(b.bytes.begin(), b.bytes.end());
}

int find_line(const program_run& run, const std::string& prefix) {
    for (size_t i = 0; i < run.trace.size(); ++i)
        if (run.trace[i].compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
    return -1;
}

program_run run_with(const std::string& dir, const std::string& keys, bool sound = true) {
    program_args args;
    args.keys = keys;
    args.data_dir = dir;
    args.sound = sound;
    return run_program(args);
}

// A copy of the shipped pack (links to its files) with name's file as given.
std::string pack_with(const std::string& name, const std::string& content) {
    const std::string pack = make_temp_dir();
    for (const auto& e : fs::directory_iterator(VOX_SOURCE_DIR "/voices"))
        if (e.path().filename() != name) fs::create_symlink(e.path(), pack + "/" + e.path().filename().string());
    write_file(pack + "/" + name, content);
    return pack;
}

TEST(VoiceInTheProgram, ABrokenShippedFileIsReportedOrSkippedAndTheProgramGoesOn) {
    std::string pack = pack_with("welcome.voc", "");
    program_args args;
    args.keys = "<Esc>y";
    args.sound = true;
    args.extra = {"--voices-dir", pack};
    program_run run = run_program(args);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.stderr_text.find("Can not open welcome.voc file.\n"), std::string::npos) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find("voxamelo: " + pack + "/welcome.voc: empty (0 bytes), not a voice file\n"),
              std::string::npos)
        << run.stderr_text;
    EXPECT_EQ(run.stdout_text, "");  // the message is on the screen and, once, on standard error
    EXPECT_GE(find_line(run, "voice welcome.voc missing"), 0);
    EXPECT_GE(find_line(run, "voice seeya.voc played"), 0) << "the shipped farewell still plays";

    // No sound output: the file is still looked up and reported.
    args.sound = false;
    run = run_program(args);
    EXPECT_EQ(run.stderr_text, "No sound board detected\nvoxamelo: " + pack +
                                   "/welcome.voc: empty (0 bytes), not a voice file\nCan not open welcome.voc file.\n");
    EXPECT_EQ(run.stdout_text, "");
    EXPECT_GE(find_line(run, "voice seeya.voc silent"), 0);
    fs::remove_all(pack);

    std::string bad = voice_of(500);
    bad[24] ^= 1;  // the validity word no longer matches
    pack = pack_with("welcome.voc", bad);
    args.sound = true;
    args.extra = {"--voices-dir", pack};
    run = run_program(args);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.stderr_text, "voxamelo: " + pack + "/welcome.voc: the validity word does not match the version\n");
    EXPECT_GE(find_line(run, "voice welcome.voc rejected"), 0);
    fs::remove_all(pack);

    // Something else under a voice's name is named as no voice file, once a
    // run however often it is asked for.
    pack = pack_with("THANKYOU.voc", "RIFF....WAVEfmt a sound, but not a voice file");
    args.extra = {"--voices-dir", pack};
    args.keys = "1<after 3000><Esc>y" + std::string("2<after 3000><Esc>") + "<after 3000><Esc>y";
    run = run_program(args);
    const std::string named = "voxamelo: " + pack + "/THANKYOU.voc: not a voice file (";
    const size_t at = run.stderr_text.find(named);
    EXPECT_NE(at, std::string::npos) << run.stderr_text;
    EXPECT_EQ(run.stderr_text.find(named, at + 1), std::string::npos) << run.stderr_text;
    EXPECT_GE(find_line(run, "voice THANKYOU.voc rejected"), 0);
    fs::remove_all(pack);
}

// A parent's own file that cannot be played is named on standard error with
// why, once, and the shipped voice plays instead: whatever is wrong with it.
TEST(VoiceInTheProgram, AParentsFileThatCannotBePlayedGivesWayToTheShippedOne) {
    std::string bad_word = voice_of(500);
    bad_word[24] ^= 1;
    std::string huge = voice_of(500);
    huge.resize(size_t{1} << 20, '\0');
    struct unusable {
        const char* what;
        void (*make)(const std::string& path, const std::string& content);
        std::string content;
        const char* why;  // a word of the reason given
    };
    const auto file = [](const std::string& path, const std::string& content) { write_file(path, content); };
    const unusable cases[] = {
        {"an empty file", file, "", "empty"},
        {"a bad validity word", file, bad_word, "validity"},
        {"a file too short for a header", file, "Creative", "short"},
        {"a file of 1 MiB", file, huge, "1 MiB"},
        {"a directory", [](const std::string& path, const std::string&) { fs::create_directory(path); }, "",
         "not a regular file"},
        {"a FIFO", [](const std::string& path, const std::string&) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "",
         "not a regular file"},
        {"a symlink loop", [](const std::string& path, const std::string&) { fs::create_symlink(path, path); }, "",
         "symbolic links"},
    };
    for (const unusable& c : cases) {
        const std::string dir = make_temp_dir();
        c.make(dir + "/WELCOME.VOC", c.content);  // found whatever its letter case
        program_args args;
        args.keys = "<Esc>y";
        args.data_dir = dir;
        args.sound = true;
        args.capture_stderr = true;
        const program_run run = run_program(args);
        EXPECT_EQ(run.exit_status, 0) << c.what;
        EXPECT_GE(find_line(run, "voice welcome.voc played"), 0) << c.what << ": the shipped greeting did not play";
        EXPECT_EQ(run.stdout_text, "") << c.what;
        const std::string line = "voxamelo: " + dir + "/WELCOME.VOC: ";
        const size_t at = run.stderr_text.find(line);
        EXPECT_NE(at, std::string::npos) << c.what << ": " << run.stderr_text;
        if (at != std::string::npos) {
            const std::string said = run.stderr_text.substr(at, run.stderr_text.find('\n', at) - at);
            EXPECT_NE(said.find(c.why), std::string::npos) << c.what << ": " << said;
            EXPECT_NE(said.find("shipped voice"), std::string::npos) << c.what << ": " << said;
        }
        EXPECT_EQ(std::count(run.stderr_text.begin(), run.stderr_text.end(), '\n'), 1)
            << c.what << ": " << run.stderr_text;
        fs::remove_all(dir);
    }
}

TEST(VoiceInTheProgram, KeysTypedWhileAVoicePlaysWaitForItsEnd) {
    const std::string dir = make_temp_dir();
    write_file(dir + "/welcome.voc", voice_of(3000));  // a parent's own, longer greeting
    // Where the greeting starts on the virtual clock, from a run that only listens.
    program_run first = run_with(dir, "<Esc>y");
    const int greeting = find_line(first, "voice welcome.voc played");
    ASSERT_GE(greeting, 0);
    const long start = first.times[static_cast<size_t>(greeting)];

    // "9" pressed a second into it: read only once the three seconds are over.
    program_run run = run_with(dir, "<after " + std::to_string(start + 1000) + ">9");
    const int key = find_line(run, "key 57");
    ASSERT_GE(key, 0);
    EXPECT_EQ(run.times[static_cast<size_t>(find_line(run, "voice welcome.voc played"))], start);
    EXPECT_GE(run.times[static_cast<size_t>(key)], start + 3000);
    EXPECT_GT(find_line(run, "voice THANKYOU.voc"), key) << "the key chose the menu entry after the greeting";
    fs::remove_all(dir);
}

}  // namespace
