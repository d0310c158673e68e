// Long voices headless: a voice longer than what is handed over at once
// still takes exactly its own time on the clock, a hostile one no more than
// the longest sound allowed, and where a key may cut a voice it cuts every
// one, however long and however made.
#include <gtest/gtest.h>

#include <filesystem>

#include "speech/voc.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

// The time from "voice welcome.voc played" to the next line of the trace.
long welcome_ms(const std::string& welcome_file) {
    const std::string data = make_temp_dir();
    fs::copy_file(welcome_file, data + "/welcome.voc");
    program_args args;
    args.keys = "<Esc>y";
    args.data_dir = data;
    args.sound = true;
    const program_run run = run_program(args);
    fs::remove_all(data);
    for (size_t i = 0; i + 1 < run.trace.size(); ++i)
        if (run.trace[i] == "voice welcome.voc played") return run.times[i + 1] - run.times[i];
    ADD_FAILURE() << "welcome.voc was not played";
    return -1;
}

TEST(LongVoice, TakesItsOwnTimeHeadless) {
    const std::string dir = make_temp_dir();
    std::vector<int16_t> samples(static_cast<size_t>(15.5 * 22050), 1000);
    const std::vector<uint8_t> file = voc_encode(samples.data(), samples.size(), 22050);
    write_file(dir + "/long.voc", std::string(file.begin(), file.end()));
    EXPECT_NEAR(welcome_ms(dir + "/long.voc"), 15500, 1);
    fs::remove_all(dir);

    // Sound that would last two minutes, and silence that claims as much in
    // 83 bytes: both end at the one limit, what the README promises a voice
    // file holds at most.
    constexpr long readme_limit_ms = 23000;
    EXPECT_EQ(voc_sound_limit_seconds * 1000, readme_limit_ms);
    for (const char* hostile : {"upsample_stereo.voc", "welcome_120s_83bytes.voc"}) {
        const long ms = welcome_ms(std::string(VOX_SOURCE_DIR "/tests/fuzz/regressions/voice/") + hostile);
        EXPECT_LE(ms, readme_limit_ms + 5) << hostile;  // the next line a moment after
        EXPECT_GE(ms, readme_limit_ms - 600) << hostile;
    }
}

TEST(LongVoice, AKeyCutsEveryCountOfTheSong) {
    const std::string dir = make_temp_dir();
    std::vector<int16_t> samples(static_cast<size_t>(15.5 * 22050), 1000);
    const std::vector<uint8_t> recording = voc_encode(samples.data(), samples.size(), 22050);
    write_file(dir + "/recording.voc", std::string(recording.begin(), recording.end()));
    // A parent's long recording (made as it plays) and the hostile silence,
    // each as the song's "one", with a key pressed during it.
    for (const std::string& one :
         {dir + "/recording.voc",
          std::string(VOX_SOURCE_DIR "/tests/fuzz/regressions/voice/welcome_120s_83bytes.voc")}) {
        const std::string data = make_temp_dir();
        fs::copy_file(one, data + "/1.voc");
        program_args args;
        args.keys = "2<after 3000>x<Esc>y";
        args.data_dir = data;
        args.sound = true;
        const program_run run = run_program(args);
        fs::remove_all(data);
        long key_at = -1, cut_at = -1, one_at = -1;
        for (size_t i = 0; i < run.trace.size(); ++i) {
            if (run.trace[i] == "key 50") key_at = run.times[i];
            if (run.trace[i] == "voice 1.voc played") one_at = run.times[i];
            // A file of nothing but silence takes no time in the song: the
            // key then cuts the word after it.
            if (cut_at < 0 && run.trace[i].ends_with(".voc cut")) cut_at = run.times[i];
        }
        ASSERT_GE(key_at, 0) << one;
        ASSERT_GT(one_at, key_at) << one;
        ASSERT_LT(one_at, key_at + 3000) << one << ": the key came before the count began";
        EXPECT_GE(cut_at, key_at + 3000) << one;
        EXPECT_LE(cut_at, key_at + 3500) << one << ": the key waited for the voice";
        EXPECT_EQ(run.exit_status, 0) << one;
    }
    fs::remove_all(dir);
}

}  // namespace
