// The keyboard banger run headless from the menu with key scripts.
#include <gtest/gtest.h>

#include <algorithm>

#include "songs_test_support.h"

using namespace songs_test;

namespace {

// Keys that arrive while the show runs (each after half a second of pure
// drawing): they cut the digit pattern short and are otherwise ignored.
std::string bangs(int n) { return std::string(static_cast<size_t>(n), 'x'); }

// The menu drops keys that come while it is drawn: after an adult screen, the
// next menu key waits until the menu stands.
const std::string then_menu = "<after 3000>";

std::vector<std::string> banger_voices(const program_run& run) {
    return without(voices_after(run, "key 49"), "THANKYOU.voc");
}

bool starts_with(const std::vector<std::string>& all, const std::vector<std::string>& prefix) {
    return all.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), all.begin());
}

bool contains(const std::vector<std::string>& all, const std::string& name) {
    return std::find(all.begin(), all.end(), name) != all.end();
}

// Centre of the 640 x 350 screen.
constexpr int cx = 319, cy = 174;

TEST(KeyboardBanger, CyclesOneToNineThenTenWithApplauseAndStartsAgain) {
    program_run run = run_program({.keys = "1" + bangs(40), .extra = {"--seed", "7"}});
    const std::vector<std::string> cycle = {"trysay.voc", "1.voc",       "2.voc", "3.voc", "4.voc",  "5.esp",
                                            "6.voc",      "7.voc",       "8.voc", "9.esp", "10.voc", "clap.voc",
                                            "super.voc",  "letstry.voc", "1.voc", "2.voc"};
    EXPECT_TRUE(starts_with(banger_voices(run), cycle)) << testing::PrintToString(banger_voices(run));
}

TEST(KeyboardBanger, WithTheVoiceOffOnlyFiveAndNineSpeak) {
    // "9S" switches the voice off in the adult screen (which then says speech.drv).
    program_run run = run_program({.keys = "9S" + then_menu + "1" + bangs(40), .extra = {"--seed", "7"}});
    const std::vector<std::string> voices = banger_voices(run);
    EXPECT_TRUE(starts_with(voices, {"5.esp", "9.esp", "5.esp"})) << testing::PrintToString(voices);
    for (const std::string& v : voices) EXPECT_TRUE(v == "5.esp" || v == "9.esp") << v;
}

TEST(KeyboardBanger, EscDuringTheDigitPatternAsksAtOnce) {
    struct escape_case {
        const char* keys;
        bool leaves;  // back in the menu: "3" there starts the phone screen
    };
    const escape_case cases[] = {
        {"1<Esc>Y<after 3000>3<Esc>", true},
        {"1<Esc>y<after 3000>3<Esc>", true},
        {"1<Esc>N3", false},  // the show goes on; "3" is just a banged key
    };
    for (const escape_case& c : cases) {
        program_run run = run_program({.keys = c.keys, .extra = {"--seed", "11"}, .shots = true});
        const std::vector<std::string> voices = banger_voices(run);
        ASSERT_FALSE(voices.empty()) << c.keys;
        EXPECT_EQ(voices[0], "trysay.voc") << c.keys;
        // Neither box nor voice for the interrupted digit.
        EXPECT_FALSE(contains(voices, "1.voc")) << c.keys;
        EXPECT_EQ(contains(voices, "phoneno.voc"), c.leaves) << c.keys;
        if (!c.leaves) {
            EXPECT_TRUE(contains(voices, "2.voc")) << c.keys;
        }

        // The question stands over the pattern; no digit box beneath it.
        picture question = load_png(shot_after(run, "key 27"));
        ASSERT_EQ(question.width, 640) << c.keys;
        EXPECT_EQ(question.at(cx - 139, cy), ega_rgb[4]) << c.keys;
        EXPECT_EQ(question.count(284, 145, 356, 152, ega_rgb[3]), 0) << c.keys;
    }
}

TEST(KeyboardBanger, EscDuringTheSquaresStopsThemAndAsks) {
    // Kaleidoscope off ("9K"); draws: opening colour, squares, squares in magenta.
    program_run run = run_program(
        {.keys = "9K" + then_menu + "1<Esc>Y", .extra = {"--draws", "5000,0,20000", "--seed", "3"}, .shots = true});
    EXPECT_TRUE(contains(banger_voices(run), "1.voc"));
    picture question = load_png(shot_after(run, "key 27"));
    ASSERT_EQ(question.width, 640);
    // Without the pattern the turn draws from (1, 9): so does the question.
    EXPECT_EQ(question.at(cx - 139 + 1, cy + 9), ega_rgb[4]);
    // The digit box shows below the question, between the squares...
    EXPECT_GT(question.count(284, 200, 358, 227, ega_rgb[3]), 200);
    // ...a small square has been drawn, the square that reaches the left edge not.
    EXPECT_EQ(question.at(cx + 1, cy - 25 + 9), ega_rgb[5]);
    EXPECT_NE(question.at(4, cy + 9), ega_rgb[5]);
}

TEST(KeyboardBanger, EscLeftForTheLastKeyReadEndsWithoutTheQuestion) {
    // A turn without effect (draw 32767): nothing reads the Esc before the
    // turn's last key read, which ends the show; "3" then reaches the menu.
    program_run run = run_program({.keys = "9K" + then_menu + "1<after 2000><Esc><after 3000>3<Esc>",
                                   .extra = {"--draws", "5000,32767,20000", "--seed", "3"}});
    const std::vector<std::string> voices = banger_voices(run);
    EXPECT_TRUE(contains(voices, "1.voc")) << testing::PrintToString(voices);
    EXPECT_FALSE(contains(voices, "2.voc")) << testing::PrintToString(voices);
    EXPECT_TRUE(contains(voices, "phoneno.voc")) << testing::PrintToString(voices);
}

}  // namespace
