// play_voice over the headless backend: its messages, what the trace says,
// the time a sound takes, and the keys typed while it plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/audio.h"
#include "platform/console/console.h"
#include "platform/input/key_script.h"
#include "platform/input/script_player.h"
#include "platform/run/clock.h"
#include "platform/run/options.h"
#include "platform/run/trace.h"
#include "speech/voice.h"
#include "support/run_program.h"
#include "voc_builder.h"

namespace fs = std::filesystem;

namespace {

// Each test writes voice files into a temporary data directory, plays them by name, and compares
// the captured output, the movement of the program's clock and the voice lines of the trace. The
// options, audio output, trace and key queue outlive a fixture object, so setup and teardown put
// them in a known state around each test. Reading the trace closes it, so a test that plays more
// afterwards has to call use() again first.
struct PlayVoice : ::testing::Test {
    std::string data = make_temp_dir();
    std::string trace_path = data + "/trace.txt";

    void SetUp() override { use(false); }
    void TearDown() override {
        // The trace file lies inside the data directory, so it is closed before the directory is
        // removed. Flushing drops scripted keys that a test left unread.
        audio_close();
        trace_close();
        flush_keys();
        set_options(run_options{});
        fs::remove_all(data);
    }
    void use(bool no_sound) {
        audio_close();
        run_options o;
        o.headless = true;
        o.no_sound = no_sound;
        o.data_dir = data;
        set_options(o);
        // A failed assertion here leaves only this helper: after a call from SetUp gtest skips the
        // test body, but a test that calls use() itself runs on.
        ASSERT_TRUE(trace_open(trace_path));
    }
    // A second of sound at 10 kHz.
    void put_second(const std::string& name) {
        voc_builder b;
        // The time constant 156 means 1,000,000 / (256 - 156) = 10,000 samples a second, so 10,000
        // bytes last 1000 ms.
        b.sound(156, 0, std::vector<uint8_t>(10000, 0xA0)).end();
        write_file(data + "/" + name, std::string(b.bytes.begin(), b.bytes.end()));
    }
    std::vector<std::string> voice_lines() {
        trace_close();
        std::vector<std::string> lines;
        std::ifstream in(trace_path);
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find(" voice ");
            // Skipping the blank that was matched makes the result start at "voice", without
            // whatever the line holds before it.
            if (at != std::string::npos) lines.push_back(line.substr(at + 1));
        }
        return lines;
    }
    static void script(const std::string& text) {
        std::vector<script_item> items;
        std::string error;
        ASSERT_TRUE(parse_key_script(text, &items, &error)) << error;
        script_load(items);
    }
};

TEST_F(PlayVoice, PlaysToTheEndAndKeysTypedMeanwhileStayQueued) {
    put_second("hello.voc");
    detect_sound_board();  // the headless output is always there
    // Even added together the waits come to 300 ms, so both keys arrive well inside the 1000 ms
    // sound.
    script("<after 100>a<after 200><Esc>");
    const double before = clock_now_ms();
    testing::internal::CaptureStdout();
    // The file was written as hello.voc: the lookup ignores case, while the trace keeps the
    // spelling asked for.
    play_voice("HELLO.voc");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NEAR(clock_now_ms() - before, 1000, 1) << "no key cuts it short, Esc neither";
    ASSERT_NE(key_ready(), 0);
    EXPECT_EQ(key_wait(), 'a');
    EXPECT_EQ(key_wait(), 27);
    EXPECT_EQ(voice_lines(), (std::vector<std::string>{"voice HELLO.voc played"}));
}

TEST_F(PlayVoice, AMissingVoiceIsReportedAndTheCallerGoesOn) {
    for (bool no_sound : {false, true}) {
        // Reopens the trace that voice_lines() closed in the previous round; each round expects
        // just its own three lines.
        use(no_sound);
        testing::internal::CaptureStderr();
        detect_sound_board();
        write_file(data + "/empty.voc", "");
        const double before = clock_now_ms();
        play_voice("nosuch.voc");
        play_voice("empty.voc");
        play_voice("../voices/welcome.voc");
        // Said on the screen and, a whole line each, on standard error; a
        // parent's file that cannot be played is named there with why, once a run.
        const std::string said = testing::internal::GetCapturedStderr();
        // The line about empty.voc is missing from the second round because the first already
        // reported that path, not because sound is off, so the order of the rounds matters.
        EXPECT_EQ(said, std::string(no_sound ? "No sound board detected\n" : "") + "Can not open nosuch.voc file.\n" +
                            (no_sound ? "" : "voxamelo: " + data + "/empty.voc: empty (0 bytes), not a voice file\n") +
                            "Can not open empty.voc file.\nCan not open ../voices/welco file.\n")
            << "names are cut at 15 characters";
        EXPECT_EQ(clock_now_ms(), before);
        EXPECT_EQ(voice_lines(), (std::vector<std::string>{"voice nosuch.voc missing", "voice empty.voc missing",
                                                           "voice ../voices/welco missing"}));
    }
}

TEST_F(PlayVoice, WithoutSoundFilesAreStillCheckedButTakeNoTime) {
    use(true);
    testing::internal::CaptureStderr();
    detect_sound_board();
    put_second("good.voc");
    voc_builder bad;
    bad.sound(156, 0, {1}).end();
    // Bytes 24 and 25 of a VOC header hold the validity word, computed from the version; one
    // flipped bit breaks the match.
    bad.bytes[24] ^= 1;
    write_file(data + "/bad.voc", std::string(bad.bytes.begin(), bad.bytes.end()));
    const double before = clock_now_ms();
    play_voice("good.voc");
    play_voice("bad.voc");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "No sound board detected\nvoxamelo: " + data +
                                                          "/bad.voc: the validity word does not match the version\n");
    EXPECT_EQ(clock_now_ms(), before);
    EXPECT_EQ(voice_lines(), (std::vector<std::string>{"voice good.voc silent", "voice bad.voc rejected"}));
    EXPECT_EQ(sound_shutdown(), 0);
}

TEST_F(PlayVoice, ARejectedFileIsNeitherHeardNorReported) {
    detect_sound_board();
    voc_builder bad;
    // At 10 kHz these 5000 bytes would take 500 ms, so an unmoved clock shows that none of it was
    // played.
    bad.sound(156, 0, std::vector<uint8_t>(5000, 0xA0)).end();
    bad.bytes[25] ^= 1;
    write_file(data + "/bad.voc", std::string(bad.bytes.begin(), bad.bytes.end()));
    const double before = clock_now_ms();
    testing::internal::CaptureStdout();
    play_voice("bad.voc");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(clock_now_ms(), before);
    EXPECT_EQ(voice_lines(), (std::vector<std::string>{"voice bad.voc rejected"}));
    EXPECT_EQ(sound_shutdown(), 0);
}

}  // namespace
