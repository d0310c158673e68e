// Long voices headless: a voice longer than what is handed over at once
// still takes exactly its own time on the clock, and a hostile one no more
// than the longest sound allowed.
#include <gtest/gtest.h>

#include <filesystem>

#include "speech/voc.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

// The time from "voice welcome.voc played" to the next line of the trace.
long welcome_ms(const std::string& welcome_file)
{
    const std::string data = make_temp_dir();
    fs::copy_file(welcome_file, data + "/welcome.voc");
    program_args args;
    args.keys = "<Esc>y";
    args.data_dir = data;
    args.sound = true;
    const program_run run = run_program(args);
    fs::remove_all(data);
    for (size_t i = 0; i + 1 < run.trace.size(); ++i)
        if (run.trace[i] == "voice welcome.voc played")
            return run.times[i + 1] - run.times[i];
    ADD_FAILURE() << "welcome.voc was not played";
    return -1;
}

TEST(LongVoice, TakesItsOwnTimeHeadless)
{
    const std::string dir = make_temp_dir();
    std::vector<int16_t> samples(static_cast<size_t>(15.5 * 22050), 1000);
    const std::vector<uint8_t> file = voc_encode(samples.data(), samples.size(), 22050);
    write_file(dir + "/long.voc", std::string(file.begin(), file.end()));
    EXPECT_NEAR(welcome_ms(dir + "/long.voc"), 15500, 1);
    fs::remove_all(dir);

    const long hostile = welcome_ms(VOX_SOURCE_DIR "/tests/fuzz/regressions/voice/upsample_stereo.voc");
    EXPECT_NEAR(hostile, 119500, 5);
    EXPECT_LE(hostile, voc_sound_limit_seconds * 1000);
}

} // namespace
