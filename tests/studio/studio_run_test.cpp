// The studio run headless, with a WAV file of a known tone as its microphone:
// what a parent keeps becomes a voice file the games then play, and nothing
// else is ever written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "platform/audio/audio_capture_source.h"
#include "speech/voc.h"
#include "speech/voc_wav.h"
#include "speech/voice_file.h"
#include "support/png_read.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

// Silence, a 440 Hz tone at -12 dBFS, silence; at 44.1 kHz in stereo, as a recorder makes it.
std::string tone_wav(double before, double tone, double after) {
    const int rate = 44100;
    std::vector<int16_t> s;
    const auto add = [&](double seconds, double amplitude) {
        for (size_t i = 0, n = static_cast<size_t>(seconds * rate); i < n; ++i) {
            const auto v =
                static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * 440 * i / rate)));
            s.push_back(v);
            s.push_back(v);
        }
    };
    add(before, 0);
    add(tone, 0.25);
    add(after, 0);
    const std::string path = make_temp_dir() + "/microphone.wav";
    const std::vector<uint8_t> bytes = wav_write16(s.data(), s.size() / 2, 2, rate);
    write_file(path, std::string(bytes.begin(), bytes.end()));
    return path;
}

const std::string& tone() {
    static const std::string path = tone_wav(0.5, 1.0, 0.5);
    return path;
}

program_run run_studio(const std::string& keys, const std::string& data_dir, const std::string& microphone,
                       std::vector<std::string> extra = {}) {
    extra.insert(extra.begin(), "--voice-studio");
    if (!microphone.empty()) {
        extra.push_back("--capture");
        extra.push_back(microphone);
    }
    return run_program({.keys = keys, .extra = extra, .data_dir = data_dir, .sound = true});
}

std::vector<std::string> listing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool traced(const program_run& run, const std::string& line) {
    return std::find(run.trace.begin(), run.trace.end(), line) != run.trace.end();
}

// How long the game took over a voice: from its trace line to the next one.
long voice_ms(const program_run& run, const std::string& name) {
    for (size_t i = 0; i + 1 < run.trace.size(); ++i)
        if (run.trace[i] == "voice " + name + " played") return run.times[i + 1] - run.times[i];
    return -1;
}

// Choose RECORD, speak for 1.5 s, stop with Space, then the keys for the take.
const std::string record = "<Right><Enter><after 1500><Space>";

TEST(StudioRun, KeptTakeIsAVoiceFileTheGameThenPlaysInsteadOfTheShippedOne) {
    for (const char* adapter : {"vga", "cga", "herc"}) {
        SCOPED_TRACE(adapter);
        const std::string dir = make_temp_dir();
        const program_run run = run_studio(record + "<Right><Enter><Esc>", dir, tone(), {"--adapter", adapter});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_TRUE(traced(run, "studio microphone yes"));
        EXPECT_TRUE(traced(run, "studio kept welcome.voc"));
        ASSERT_EQ(listing(dir), std::vector<std::string>{"welcome.voc"});

        std::vector<uint8_t> bytes;
        ASSERT_EQ(voice_load("welcome.voc", {dir}, bytes), voice_load_result::loaded);
        std::vector<voc_block> blocks;
        const voc_sound sound = voc_decode(bytes.data(), bytes.size(), &blocks);
        EXPECT_TRUE(sound.complete);
        EXPECT_EQ(sound.rate, 22050);
        EXPECT_EQ(sound.channels, 1);
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0].type, 9);
        EXPECT_NE(blocks[0].detail.find("16-bit"), std::string::npos) << blocks[0].detail;
        // The second of tone, without the silences around it.
        EXPECT_GE(sound.seconds(), 1.0);
        EXPECT_LE(sound.seconds(), 1.17);
        // Still the tone: its sign changes over the middle half of the sound.
        const size_t from = sound.samples.size() / 4, to = sound.samples.size() * 3 / 4;
        int changes = 0;
        for (size_t i = from + 1; i < to; ++i)
            if ((sound.samples[i - 1] < 0) != (sound.samples[i] < 0)) ++changes;
        EXPECT_NEAR(changes / 2.0 / (static_cast<double>(to - from) / sound.rate), 440, 3);

        // The game greets with it: its voice lasts as long as the kept take.
        const program_run game = run_program({.keys = "", .data_dir = dir, .sound = true});
        EXPECT_NEAR(voice_ms(game, "welcome.voc"), sound.seconds() * 1000, 2);
        const program_run shipped = run_program({.keys = "", .sound = true});
        EXPECT_GT(voice_ms(shipped, "welcome.voc"), voice_ms(game, "welcome.voc") + 500);
        fs::remove_all(dir);
    }
}

TEST(StudioRun, TakesNotKeptLeaveNothing) {
    struct case_t {
        const char* what;
        std::string keys;
        std::string traced;
    } cases[] = {
        {"discard", record + "<Right><Right><Right><Enter><Esc>", "studio discarded welcome.voc"},
        {"Esc after the take", record + "<Esc><Esc>", "studio discarded welcome.voc"},
        {"Esc while recording", "<Right><Enter><after 800><Esc><Esc>", "studio take welcome.voc cancelled"},
        {"the studio closed while recording", "<Right><Enter><after 800><quit>", "studio microphone yes"},
        {"listened to, then discarded", record + "<Enter><Space><Esc><Esc>", "studio listen welcome.voc"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = make_temp_dir();
        const program_run run = run_studio(c.keys, dir, tone());
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_TRUE(traced(run, c.traced));
        EXPECT_TRUE(trace_lines(run, "studio kept").empty());
        EXPECT_TRUE(listing(dir).empty());
        fs::remove_all(dir);
    }
}

TEST(StudioRun, SilenceIsNotKept) {
    const std::string dir = make_temp_dir();
    const program_run run = run_studio(record + "<Right><Enter><Esc>", dir, tone_wav(2, 0, 0));
    EXPECT_TRUE(traced(run, "studio take welcome.voc silent"));
    EXPECT_TRUE(trace_lines(run, "studio kept").empty());
    EXPECT_TRUE(listing(dir).empty());
    fs::remove_all(dir);
}

TEST(StudioRun, TakeStopsAtTenSeconds) {
    const std::string dir = make_temp_dir();
    // The tone never stops and nobody presses Stop for 15 s.
    const program_run run = run_studio("<Right><Enter><after 15000><Right><Enter><Esc>", dir, tone_wav(0, 14, 0));
    const auto takes = trace_lines(run, "studio take welcome.voc ");
    ASSERT_EQ(takes.size(), 1u);
    const long ms = std::atol(takes[0].substr(std::string("studio take welcome.voc ").size()).c_str());
    EXPECT_GE(ms, 9950);
    EXPECT_LE(ms, 10000);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(voice_load("welcome.voc", {dir}, bytes), voice_load_result::loaded);
    fs::remove_all(dir);
}

TEST(StudioRun, AgainRecordsANewTakeInPlaceOfTheFirst) {
    for (const char* again : {"<Right><Right><Enter>", "r"}) {
        SCOPED_TRACE(again);
        const std::string dir = make_temp_dir();
        const program_run run = run_studio(record + again + "<after 1500><Space><Right><Enter><Esc>", dir, tone());
        EXPECT_EQ(trace_lines(run, "studio take welcome.voc ").size(), 2u);
        EXPECT_EQ(trace_lines(run, "studio kept").size(), 1u);
        EXPECT_EQ(listing(dir), std::vector<std::string>{"welcome.voc"});
        fs::remove_all(dir);
    }
}

TEST(StudioRun, LettersAndTheDelKeyAsShortcuts) {
    const std::string dir = make_temp_dir();
    // R records THANKYOU.voc; a new row puts the cursor back on PLAY, so Enter plays it.
    const program_run kept = run_studio("<Down>R<after 1500><Space><Right><Enter><Up><Down><Enter><Esc>", dir, tone());
    EXPECT_TRUE(traced(kept, "studio kept THANKYOU.voc"));
    EXPECT_TRUE(traced(kept, "voice THANKYOU.voc played"));
    ASSERT_EQ(listing(dir), std::vector<std::string>{"THANKYOU.voc"});
    // Del asks before it puts back the shipped voice.
    const program_run reset = run_studio("<Down><Del><Right><Enter><Esc>", dir, "");
    EXPECT_TRUE(traced(reset, "studio reset THANKYOU.voc"));
    EXPECT_TRUE(listing(dir).empty());
    fs::remove_all(dir);
}

TEST(StudioRun, ShippedVoiceComesBackOnlyWhenThatIsConfirmed) {
    // A kept take to remove, another spelling of it, and files that must stay.
    const std::string source = make_temp_dir();
    run_studio("<Down>" + record + "<Right><Enter><Esc>", source, tone());
    const std::string own = read_file(source + "/THANKYOU.voc");
    ASSERT_FALSE(own.empty());
    struct case_t {
        const char* what;
        std::string keys;
        bool removed;
    } cases[] = {
        {"yes", "<Down><Right><Right><Enter><Right><Enter><Esc>", true},
        {"no", "<Down><Right><Right><Enter><Enter><Esc>", false},
        {"Esc", "<Down><Right><Right><Enter><Esc><Esc>", false},
        {"Y", "<Down><Right><Right><Enter>y<Esc>", true},
    };
    for (const case_t& c : cases) {
        for (const char* microphone : {"tone", ""}) {
            SCOPED_TRACE(testing::Message() << c.what << (*microphone ? "" : ", no microphone"));
            const std::string dir = make_temp_dir();
            write_file(dir + "/THANKYOU.voc", own);
            write_file(dir + "/thankyou.voc", own);
            write_file(dir + "/phone.no", "555-1212");
            write_file(dir + "/welcome.voc", own);
            const program_run run = run_studio(c.keys, dir, *microphone ? tone() : "");
            EXPECT_EQ(run.exit_status, 0);
            EXPECT_EQ(traced(run, "studio reset THANKYOU.voc"), c.removed);
            const std::vector<std::string> left = listing(dir);
            if (c.removed)
                EXPECT_EQ(left, (std::vector<std::string>{"phone.no", "welcome.voc"}));
            else
                EXPECT_EQ(left, (std::vector<std::string>{"THANKYOU.voc", "phone.no", "thankyou.voc", "welcome.voc"}));
            EXPECT_EQ(read_file(dir + "/welcome.voc"), own);
            fs::remove_all(dir);
        }
    }
    fs::remove_all(source);
}

TEST(StudioRun, WithoutAMicrophoneVoicesStillPlayAndNothingIsRecorded) {
    const std::string dir = make_temp_dir();
    // Record (refused), then play with Space, then with PLAY.
    const program_run run = run_studio("<Right><Enter><Space><Left><Enter><Esc>", dir, "");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(traced(run, "studio microphone no"));
    EXPECT_TRUE(trace_lines(run, "studio take").empty());
    EXPECT_EQ(trace_lines(run, "voice welcome.voc played").size(), 2u);
    EXPECT_TRUE(listing(dir).empty());
    EXPECT_EQ(run.stdout_text, "");  // said on the screen, not over it
    // A file that is no sound at all is no microphone either.
    write_file(dir + "/junk.wav", "not a sound");
    const program_run junk = run_studio("<Right><Enter><Esc>", dir, dir + "/junk.wav");
    EXPECT_TRUE(traced(junk, "studio microphone no"));
    EXPECT_EQ(listing(dir), std::vector<std::string>{"junk.wav"});
    fs::remove_all(dir);
}

TEST(StudioRun, MouseChoosesARowPlaysItAndRecords) {
    const std::string dir = make_temp_dir();
    // The THANKYOU.voc row (the list's third, at y 61 to 70), clicked twice:
    // chosen, then played. Then RECORD (x 79 to 137, y 282 to 300), STOP
    // 1.5 s later (x 23 to 65), and KEEP (x 95 to 137).
    const program_run run = run_studio(
        "<move 100 66><ldown><lup><ldown><lup>"
        "<move 100 291><ldown><lup><after 1500><move 40 291><ldown><lup><move 110 291><ldown><lup><Esc>",
        dir, tone());
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(trace_lines(run, "voice ").size(), 1u);
    EXPECT_TRUE(traced(run, "voice THANKYOU.voc played"));
    EXPECT_TRUE(traced(run, "studio kept THANKYOU.voc"));
    EXPECT_EQ(listing(dir), std::vector<std::string>{"THANKYOU.voc"});
    fs::remove_all(dir);
}

TEST(StudioRun, KeysAndClicksDuringAVoiceAreTakenInTheOrderTheyCame) {
    // While welcome.voc plays: a click on the seeya.voc row (y 71 to 80) and Down,
    // in either order; then Enter plays the row the cursor ended on.
    struct case_t {
        const char* what;
        std::string during;
        const char* played;
    } cases[] = {
        {"click, then Down", "<after 100><move 100 76><after 10><ldown><after 10><Down>", "voice 0.voc played"},
        {"Down, then click", "<after 100><Down><after 10><move 100 76><after 10><ldown>", "voice seeya.voc played"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        // Enter comes well after welcome.voc has ended.
        const program_run run = run_studio("<Space>" + c.during + "<after 6000><Enter><Esc>", "", tone());
        ASSERT_EQ(trace_lines(run, "voice ").size(), 2u);
        EXPECT_EQ(trace_lines(run, "voice ")[1], c.played);
    }
}

TEST(StudioRun, VoicePackFolderIsLeftAsItIs) {
    const std::string dir = make_temp_dir();
    fs::copy(std::string(VOX_SOURCE_DIR) + "/voices", dir, fs::copy_options::recursive);
    const auto before = listing(dir);
    const std::string welcome = read_file(dir + "/welcome.voc");
    const program_run run = run_studio(record + "<Right><Enter><Right><Right><Enter><Right><Enter><Esc>", dir, tone());
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(trace_lines(run, "studio take").empty());
    EXPECT_TRUE(trace_lines(run, "studio reset").empty());
    EXPECT_EQ(listing(dir), before);
    EXPECT_EQ(read_file(dir + "/welcome.voc"), welcome);
    fs::remove_all(dir);
}

TEST(StudioRun, ScreenWhileRecordingMatchesItsGolden) {
    const std::string dir = make_temp_dir();
    const program_run run = run_program({.keys = "<Right><Enter><after 1200><shot><after 300><Space><Esc><Esc>",
                                         .extra = {"--voice-studio", "--capture", tone()},
                                         .data_dir = dir,
                                         .shots = true,
                                         .sound = true});
    // The picture the script asked for while recording: the last before the take ended.
    std::string shot;
    for (const std::string& line : run.trace) {
        if (line.rfind("studio take", 0) == 0) break;
        if (line.rfind("shot ", 0) == 0) shot = run.shots_dir + "/" + line.substr(5);
    }
    ASSERT_FALSE(shot.empty());
    const std::string golden = std::string(VOX_SOURCE_DIR) + "/tests/golden/studio_recording.png";
    if (std::getenv("VOX_REGENERATE_GOLDEN")) {
        write_file(golden, read_file(shot));
        GTEST_SKIP() << "wrote " << golden;
    }
    std::vector<uint32_t> expected, actual;
    int ew = 0, eh = 0, aw = 0, ah = 0;
    ASSERT_TRUE(read_png_rgb(golden, ew, eh, expected)) << golden;
    ASSERT_TRUE(read_png_rgb(shot, aw, ah, actual)) << shot;
    ASSERT_EQ(aw, ew);
    ASSERT_EQ(ah, eh);
    EXPECT_TRUE(expected == actual) << "shot kept in " << shot;
    // The meter stands at the tone's -12 dBFS: lit green up to four fifths, dark after.
    const auto at = [&](int x, int y) {
        return actual[static_cast<size_t>(y) * static_cast<size_t>(aw) + static_cast<size_t>(x)];
    };
    EXPECT_EQ(at(15 + 70, 26 + 265), 0x55FF55u);
    EXPECT_EQ(at(15 + 500, 26 + 265), 0x555555u);
    fs::remove_all(dir);
}

}  // namespace

// Saves the studio's runs killed half way left hidden temporaries beside the
// voices (".NAME.voc.XXXXXX"): the next start, of the studio or the games,
// removes the old ones and nothing else.
TEST(StudioRun, StaleTemporariesOfSavesAreRemovedAtStart) {
    for (const bool studio : {true, false}) {
        const std::string dir = make_temp_dir();
        const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
        for (const char* name : {".great.voc.Ab12Cd", ".THANKYOU.VOC.x9Y8z7", ".great.voc.new123", "great.voc.Ab12Cd",
                                 ".great.voc.Ab12C", ".notes.txt.Ab12Cd"})
            write_file(dir + "/" + name, "half a voice");
        for (const char* name :
             {".great.voc.Ab12Cd", ".THANKYOU.VOC.x9Y8z7", "great.voc.Ab12Cd", ".great.voc.Ab12C", ".notes.txt.Ab12Cd"})
            fs::last_write_time(dir + "/" + name, old);
        const program_run run = studio ? run_studio("<Esc>", dir, "") : run_program({.keys = "", .data_dir = dir});
        EXPECT_EQ(listing(dir), (std::vector<std::string>{".great.voc.Ab12C", ".great.voc.new123", ".notes.txt.Ab12Cd",
                                                          "great.voc.Ab12Cd"}))
            << (studio ? "the studio" : "the games");
        fs::remove_all(dir);
    }
}

// Capture files whose lengths lie: no samples at all, a sound data chunk
// that claims 4 GiB in 86 bytes, one that claims 1.2 GB in a file with no
// RIFF header. Each is read for what it holds (or refused)
// without asking for more memory than the file's size can need.
TEST(StudioRun, ACaptureFileThatClaimsMoreThanItHoldsIsReadForWhatItHolds) {
    for (const char* name : {"capture_no_samples_ub.wav", "capture_4gb_malloc.wav", "wave_without_riff_1gb.wav"}) {
        const std::string file = std::string(VOX_SOURCE_DIR "/tests/fuzz/regressions/capture/") + name;
        ASSERT_TRUE(fs::exists(file)) << file;
        std::vector<int16_t> samples;
        int rate = 0;
        std::string problem;
        // In a child held to 256 MB of address space, as a small machine is.
        const pid_t pid = fork();
        if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)
            const rlimit limit{size_t{256} << 20, size_t{256} << 20};
            setrlimit(RLIMIT_AS, &limit);
#endif
            const bool read = load_capture_wav(file, &samples, &rate, &problem);
            _exit(read ? 0 : problem.find("memory") != std::string::npos ? 2 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << name << " ended the reader by signal " << WTERMSIG(status);
        EXPECT_NE(WEXITSTATUS(status), 2) << name << ": the reader ran out of memory";
    }
}
