// The backend is chosen by name from those the build has; --headless is the
// headless one, so every older command line runs as it did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_outputs.h"
#include "platform/backends/backend.h"
#include "platform/backends/headless/backend_headless.h"
#include "platform/run/clock.h"
#include "platform/run/options.h"
#include "platform/run/runtime.h"
#include "platform/start/backend_table.h"
#include "platform/start/start.h"
#include "support/run_program.h"

namespace {

// Puts the program's name in front, as a real command line has it. The arguments are taken by
// value, so the caller's list stays as it was. A result of -1 means carry on; anything else is the
// exit status to end with.
int parse(std::vector<const char*> args, run_options* out, std::string* message) {
    args.insert(args.begin(), "voxamelo");
    return parse_options(static_cast<int>(args.size()), args.data(), out, message);
}

TEST(BackendChoice, HeadlessFlagAndNameAgree) {
    // The flag and the name fill in each other: either one alone sets both fields. With neither
    // given the name stays empty, so no backend is chosen at this stage.
    struct {
        std::vector<const char*> args;
        bool headless;
        std::string backend;
    } cases[] = {
        {{"--headless"}, true, "headless"},
        {{"--backend", "headless"}, true, "headless"},
        {{"--headless", "--backend", "headless"}, true, "headless"},
        {{"--backend", "sdl"}, false, "sdl"},
        {{}, false, ""},
    };
    for (const auto& c : cases) {
        // Fresh options for each case, so that a flag set by one cannot pass for the result of the
        // next.
        run_options o;
        std::string msg;
        ASSERT_EQ(parse(c.args, &o, &msg), -1) << msg;
        EXPECT_EQ(o.headless, c.headless) << c.args.size();
        EXPECT_EQ(o.backend, c.backend) << c.args.size();
    }
    run_options o;
    std::string msg;
    // A flag and a name that contradict each other are refused, rather than one winning silently.
    EXPECT_EQ(parse({"--headless", "--backend", "sdl"}, &o, &msg), 2);
    EXPECT_NE(msg.find("--headless"), std::string::npos) << msg;
    EXPECT_EQ(parse({"--backend"}, &o, &msg), 2);
}

TEST(BackendChoice, EveryBackendOfTheTableIsFoundByItsOwnName) {
    ASSERT_GE(backend_count, 2);
    for (int i = 0; i < backend_count; ++i) {
        const backend* b = find_backend(backend_table[i].name);
        ASSERT_NE(b, nullptr) << backend_table[i].name;
        // Compared by address: the lookup and the table's get must lead to the same object, not to
        // equal copies.
        EXPECT_EQ(b, &backend_table[i].get()) << backend_table[i].name;
        EXPECT_NE(b->wake, nullptr) << backend_table[i].name;
        EXPECT_NE(b->audio, nullptr) << backend_table[i].name;
    }
    EXPECT_EQ(find_backend("headless"), &headless_backend());
    EXPECT_NE(find_backend("sdl"), nullptr) << "the desktop build's default";
    EXPECT_EQ(find_backend("nosuch"), nullptr);
    // An empty name finds nothing; it is no shorthand for the default.
    EXPECT_EQ(find_backend(""), nullptr);
}

TEST(BackendChoice, AnUnknownNameEndsTheStartNamingTheKnownOnes) {
    const std::string data = make_temp_dir();
    // Laid out like main's argv, closed by a null that is not counted in the 5 passed below.
    const char* args[] = {"voxamelo", "--backend", "framebuffer", "--data-dir", data.c_str(), nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform_start(5, const_cast<char**>(args)), 2);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("--backend"), std::string::npos) << said;
    EXPECT_NE(said.find("framebuffer"), std::string::npos) << said;
    EXPECT_NE(said.find("sdl, headless"), std::string::npos) << said;
    // The first line end is also the last character, so the message is exactly one line.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

TEST(BackendChoice, StartingOnTheHeadlessBackendByNameMakesTheRunHeadless) {
    const std::string data = make_temp_dir();
    const char* args[] = {"voxamelo", "--backend", "headless", "--no-sound", "--data-dir", data.c_str(), nullptr};
    // -1 means that the start went through and the program may go on, unlike the 2 of a refused
    // name.
    ASSERT_EQ(platform_start(6, const_cast<char**>(args)), -1);
    EXPECT_EQ(&active_backend(), &headless_backend());
    EXPECT_TRUE(platform_headless());
    EXPECT_TRUE(options().headless);
}

// A backend of the test's own with an output of its own: what the program
// plays goes to it, and nowhere else, while it is the one in use.
struct heard {
    bool open = false;
    std::vector<int> frames;
    // -1 stands for no tone asked for yet.
    int tone = -1;
} g_heard;

// The entries are matched to audio_output's members by position, so they must follow its order.
// They capture nothing and therefore note what they hear in g_heard. The object is static because
// a reference to it is returned.
const audio_output& recording_output() {
    static const audio_output output = {
        [] { return g_heard.open = true; },
        [] { return g_heard.open; },
        [] { g_heard.open = false; },
        [] { return false; },
        [](const int16_t*, size_t frames, int, int, bool (*)()) {
            // Notes only the number of frames and returns at once, without moving the clock. The
            // test relies on this to tell this output from the virtual one.
            g_heard.frames.push_back(static_cast<int>(frames));
            return false;
        },
        [](int, int, const audio_voice_source&, bool (*)()) { return false; },
        [] { return 22050; },
        [](int hz) { g_heard.tone = hz; },
        [](const std::vector<std::pair<double, int>>&) {},
        [] {},
    };
    return output;
}

TEST(BackendChoice, TheSoundGoesToTheOutputOfTheBackendInUse) {
    // A copy of the headless backend with only its sound replaced. The backend in use is known by
    // its address, so own has to live until another one is set below.
    backend own = headless_backend();
    own.audio = recording_output;
    // Default options, so that a --no-sound from an earlier start in this process does not carry
    // over.
    set_options(run_options{});
    set_active_backend(own);
    const std::vector<int16_t> samples(441, 0);
    ASSERT_TRUE(audio_open());
    EXPECT_TRUE(g_heard.open);
    EXPECT_EQ(audio_output_rate(), 22050);
    // The virtual output advances this clock while it plays, so an unchanged time after audio_play
    // shows that it was not used.
    const double before = clock_now_ms();
    audio_play(samples.data(), 441, 1, 44100);
    audio_set_tone(440);
    EXPECT_EQ(g_heard.frames, std::vector<int>{441});
    EXPECT_EQ(g_heard.tone, 440);
    EXPECT_EQ(clock_now_ms(), before) << "the virtual output played it too";
    audio_close();
    EXPECT_FALSE(g_heard.open);

    // Headless again: the virtual output, where the sound takes its time.
    set_active_backend(headless_backend());
    ASSERT_TRUE(audio_open());
    EXPECT_EQ(audio_output_rate(), 0);
    audio_play(samples.data(), 441, 1, 44100);
    // Still the single entry from before: the second play did not reach the recording output.
    EXPECT_EQ(g_heard.frames, std::vector<int>{441});
    // 441 frames at 44100 a second last 10 ms. The time is counted from before the first play, so
    // that one must have added nothing.
    EXPECT_NEAR(clock_now_ms() - before, 10.0, 1e-9);
    audio_close();
}

}  // namespace

// --help lists the backends of the table, the default first, and no other:
// a new backend folder needs no help text of its own.
TEST(BackendChoice, HelpNamesTheBackendsOfTheTable) {
    program_run run = run_program({"", {"--help"}});
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    const size_t at = run.stdout_text.find("--backend NAME");
    ASSERT_NE(at, std::string::npos) << run.stdout_text;
    // The option's words, up to the next option.
    const size_t end = run.stdout_text.find("\n  --", at);
    // If --backend were the last option, end would be npos and substr would take the rest of the
    // text.
    const std::string line = run.stdout_text.substr(at, end - at);
    size_t last = 0;
    for (int i = 0; i < backend_count; ++i) {
        const size_t found = line.find(backend_table[i].name);
        ASSERT_NE(found, std::string::npos) << backend_table[i].name << " in: " << line;
        // Each name must stand no earlier than the one before it, which holds the help to the
        // table's order and so puts the default first.
        EXPECT_GE(found, last) << backend_table[i].name << " in: " << line;
        last = found;
    }
    // Which of these names the table holds depends on the build, so a name is checked for absence
    // only when the table lacks it.
    for (const char* absent : {"web", "sdl"}) {
        bool in_table = false;
        for (int i = 0; i < backend_count; ++i) in_table = in_table || std::string(backend_table[i].name) == absent;
        if (!in_table) {
            EXPECT_EQ(line.find(absent), std::string::npos) << absent << " in: " << line;
        }
    }
}
