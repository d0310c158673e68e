// Voices through the whole program, headless: a parent's own file replaces
// the shipped one, a broken one is reported or silently skipped as it must
// be, the program goes on, and keys typed while a voice plays wait for it.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_program.h"
#include "voc_builder.h"

namespace fs = std::filesystem;

namespace {

// 8-bit sound at 10 kHz lasting ms.
std::string voice_of(int ms)
{
    voc_builder b;
    b.sound(156, 0, std::vector<uint8_t>(static_cast<size_t>(ms) * 10, 0xA0)).end();
    return std::string(b.bytes.begin(), b.bytes.end());
}

int find_line(const program_run& run, const std::string& prefix)
{
    for (size_t i = 0; i < run.trace.size(); ++i)
        if (run.trace[i].compare(0, prefix.size(), prefix) == 0)
            return static_cast<int>(i);
    return -1;
}

program_run run_with(const std::string& dir, const std::string& keys, bool sound = true)
{
    program_args args;
    args.keys = keys;
    args.data_dir = dir;
    args.sound = sound;
    return run_program(args);
}

TEST(VoiceInTheProgram, AnEmptyOrBrokenFileIsReportedOrSkippedAndTheProgramGoesOn)
{
    const std::string dir = make_temp_dir();
    write_file(dir + "/WELCOME.VOC", "");   // found whatever its letter case
    program_run run = run_with(dir, "<Esc>y");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.stderr_text.find("Can not open welcome.voc file.\n"), std::string::npos) << run.stderr_text;
    EXPECT_EQ(run.stdout_text, "");   // the message is on the screen and, once, on standard error
    EXPECT_GE(find_line(run, "voice welcome.voc missing"), 0);
    EXPECT_GE(find_line(run, "voice seeya.voc played"), 0) << "the shipped farewell still plays";

    std::string bad = voice_of(500);
    bad[24] ^= 1;   // the validity word no longer matches
    write_file(dir + "/WELCOME.VOC", bad);
    run = run_with(dir, "<Esc>y");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.stderr_text.find("welcome"), std::string::npos) << run.stderr_text;
    EXPECT_GE(find_line(run, "voice welcome.voc rejected"), 0);

    // No sound output: the file is still looked up and reported.
    write_file(dir + "/WELCOME.VOC", "");
    run = run_with(dir, "<Esc>y", false);
    EXPECT_EQ(run.stderr_text, "No sound board detected\nCan not open welcome.voc file.\n");
    EXPECT_EQ(run.stdout_text, "");
    EXPECT_GE(find_line(run, "voice seeya.voc silent"), 0);
    fs::remove_all(dir);
}

TEST(VoiceInTheProgram, KeysTypedWhileAVoicePlaysWaitForItsEnd)
{
    const std::string dir = make_temp_dir();
    write_file(dir + "/welcome.voc", voice_of(3000));   // a parent's own, longer greeting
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

} // namespace
