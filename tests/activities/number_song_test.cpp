// The number song chart run headless from the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "activities/number_song_mix.h"
#include "songs_test_support.h"

using namespace songs_test;

namespace {

bool contains(const std::vector<std::string>& all, const std::string& name) {
    return std::find(all.begin(), all.end(), name) != all.end();
}

TEST(NumberSong, AnyKeyIncludingEscLeavesWithoutAQuestion) {
    // Keys that come while the chart is drawn are dropped: this one waits for
    // it to stand. "3" after it must reach the menu and start the phone screen.
    for (const char* key : {"<Esc>", "x", "<F1>", "<Enter>"}) {
        program_run run = run_program({.keys = std::string("2<after 3000>") + key + "<after 3000>3<Esc>"});
        EXPECT_TRUE(contains(voices_after(run, "key 50"), "phoneno.voc")) << key;
    }
}

// Draws for the first row: plain blue, dark grey and red (each replaced by
// the row's own colour), yellow (only a draw of 32767), magenta.
const std::string row_draws = "0,17645,7562,32767,12000";
// Second row: red and dark grey again, which this row replaces differently.
const std::string second_row_draws = "7562,17645,0,0,0";
const std::string other_rows = "0,0,0,0,0,0,0,0,0,0";

TEST(NumberSong, BalloonsOnEgaNeverRedOrGrey) {
    program_run run = run_program({.keys = "2<after 40000>x",
                                   .extra = {"--draws", row_draws + "," + second_row_draws + "," + other_rows + ",0"},
                                   .shots = true});
    picture chart = load_png(shot_after(run, "key 50"));
    ASSERT_EQ(chart.width, 640);
    // Pixels inside each balloon, left of its number: 25 left of the centre.
    const int row1_y = 26 + 38, row2_y = 26 + 98;
    const uint32_t row1[5] = {ega_rgb[1], ega_rgb[11], ega_rgb[1], ega_rgb[14], ega_rgb[5]};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(chart.at(15 + 86 + 80 * i - 25, row1_y), row1[i]) << "balloon " << i;
    EXPECT_EQ(chart.at(15 + 126 - 25, row2_y), ega_rgb[9]);
    EXPECT_EQ(chart.at(15 + 206 - 25, row2_y), ega_rgb[12]);
    // The numbers in yellow (draw 0) on the balloons; red rays in the corner.
    EXPECT_GT(chart.count(15 + 70, 26 + 20, 15 + 109, 26 + 59, ega_rgb[14]), 40);
    EXPECT_GT(chart.count(560, 290, 620, 335, ega_rgb[4]), 40);
}

TEST(NumberSong, HerculesHasBalloonsButNoRaysAndDarkNumbers) {
    program_run run = run_program({.keys = "2<after 40000>x", .extra = {"--adapter", "herc"}, .shots = true});
    picture chart = load_png(shot_after(run, "key 50"));
    ASSERT_EQ(chart.width, 720);
    const uint32_t black = 0x000000;
    // The first balloon, 40 pixels further right, lit; its "1" cut out of it.
    EXPECT_NE(chart.at(40 + 15 + 86 - 25, 26 + 38), black);
    const int digit_left = 40 + 15 + 70, digit_top = 26 + 20;
    const int dark = chart.count(digit_left, digit_top, digit_left + 39, digit_top + 39, black);
    EXPECT_GT(dark, 100);
    EXPECT_LT(dark, 40 * 40);
    // No rays: the bottom-right corner, far from balloons and strings, stays dark.
    EXPECT_EQ(chart.count(620, 250, 700, 335, black), 81 * 86);
}

TEST(NumberSong, EgaMonochromeNumbersAreDarkOnTheWhiteBalloons) {
    program_run run = run_program({.keys = "2<after 40000>x", .extra = {"--adapter", "egamono"}, .shots = true});
    picture chart = load_png(shot_after(run, "key 50"));
    ASSERT_EQ(chart.width, 640);
    // The first balloon's "1": dark strokes inside the lit balloon.
    const int digit_left = 15 + 70, digit_top = 26 + 20;
    const int dark = chart.count(digit_left, digit_top, digit_left + 39, digit_top + 39, 0x000000);
    EXPECT_GT(dark, 100);
    EXPECT_LT(dark, 40 * 40);
}

TEST(NumberSong, CgaAndSmallEgaShowPlainRows) {
    struct adapter_case {
        const char* adapter;
        bool rays_show;  // red has no place among the small EGA's four colours
    };
    for (const adapter_case& c : {adapter_case{"cga", true}, adapter_case{"ega64", false}}) {
        program_run run = run_program({.keys = "2<after 40000>x", .extra = {"--adapter", c.adapter}, .shots = true});
        picture chart = load_png(shot_after(run, "key 50"));
        ASSERT_EQ(chart.width, 640) << c.adapter;
        // Where the first balloon would be: never a solid patch.
        const int lit = 21 * 21 - chart.count(15 + 61 - 10, 26 + 38 - 10, 15 + 61 + 10, 26 + 38 + 10, 0x000000);
        EXPECT_LT(lit, 21 * 21 * 3 / 4) << c.adapter;
        EXPECT_EQ(lit > 20, c.rays_show) << c.adapter;
        // The "1" of the first plain row, fourth cell of "   1 2 3 4 5".
        const int cell = 15 + 30 + 3 * 32, top = 26 + 20 - 16;
        const int dark = chart.count(cell, top, cell + 31, top + 31, 0x000000);
        if (c.rays_show) {
            EXPECT_GT(dark, 32 * 32 / 3) << c.adapter;  // black digit over the rays
        } else {
            EXPECT_LT(dark, 32 * 32 - 40) << c.adapter;  // a lit digit on black
        }
    }
}

// The counting along, heard through the trace of a run with sound.

const std::vector<std::string> one_to_twenty = {
    "1.voc",  "2.voc",  "3.voc",  "4.voc",  "5.voc",  "6.voc",  "7.voc",  "8.voc",  "9.voc",  "10.voc",
    "11.voc", "12.voc", "13.voc", "14.voc", "15.voc", "16.voc", "17.voc", "18.voc", "19.voc", "20.voc",
};

// The time of the first trace line equal to `line` from the first "key 50"
// (the menu's 2) on; -1 when there is none.
long time_of(const program_run& run, const std::string& line) {
    bool from_key = false;
    for (size_t i = 0; i < run.trace.size(); ++i) {
        from_key = from_key || run.trace[i] == "key 50";
        if (from_key && run.trace[i] == line) return run.times[i];
    }
    return -1;
}

// Keys typed while the chart is drawn are dropped, so the key that leaves
// comes well after the counting (twenty words of about a second) is over.
const std::string after_the_song = "<after 40000>x<Esc>y";

// A run that lets the song count to its end; "x" then leaves the chart.
program_run whole_song(std::vector<std::string> extra = {}) {
    return run_program({.keys = "2" + after_the_song, .extra = std::move(extra), .sound = true});
}

std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where a child claps to the word the trace says began to sound at
// played_ms: its vowel, the word's lead (from its first sound to its vowel)
// later. The song is made at 22,050 Hz when no device plays it.
double clap_ms(long played_ms, const std::vector<uint8_t>& file) {
    const song_word w = song_word_from_file(file, 22050);
    EXPECT_TRUE(w.times.sounds);
    return static_cast<double>(played_ms) + w.times.vowel_ms - w.times.sound_from_ms;
}

// The chart follows the song on the clock, looking every 10 ms: a trace
// line comes up to that much after its word begins.
constexpr double chart_step_ms = 10;

TEST(NumberSong, EachVowelFallsOnEveryOtherBeatAtAHundredAMinuteThenWaits) {
    const program_run run = whole_song();
    EXPECT_EQ(without(voices_after(run, "key 50"), "THANKYOU.voc"), [] {
        auto v = one_to_twenty;
        v.push_back("seeya.voc");
        return v;
    }());
    std::vector<double> claps;
    for (const std::string& name : one_to_twenty)
        claps.push_back(
            clap_ms(time_of(run, "voice " + name + " played"), file_bytes(VOX_SOURCE_DIR "/voices/" + name)));
    for (size_t i = 1; i < claps.size(); ++i)
        EXPECT_NEAR(claps[i] - claps[0], 1200.0 * static_cast<double>(i), chart_step_ms + 1) << one_to_twenty[i];
    // The patient key comes only once the counting is over: the chart waits.
    EXPECT_GT(time_of(run, "key 120"), claps.back());
}

// A parent's recording, longer than any shipped word, with its own lead-in
// of a room's noise, is placed by its vowel as the pack's words are; the
// beat goes on through it.
TEST(NumberSong, AParentsOwnRecordingKeepsTheBeat) {
    const std::string data = ::testing::TempDir() + "/song_own_voices";
    std::filesystem::create_directories(data);
    const std::string recording = VOX_SOURCE_DIR "/tests/speech/words/parent-thirteen.voc";
    std::filesystem::copy_file(recording, data + "/3.voc", std::filesystem::copy_options::overwrite_existing);
    const program_run run = run_program({.keys = "2" + after_the_song, .data_dir = data, .sound = true});
    std::vector<double> claps;
    for (const std::string& name : one_to_twenty) {
        const std::string file = name == "3.voc" ? recording : VOX_SOURCE_DIR "/voices/" + name;
        claps.push_back(clap_ms(time_of(run, "voice " + name + " played"), file_bytes(file)));
    }
    for (size_t i = 1; i < claps.size(); ++i) {
        // On a number's beat: a whole number of 1.2 s after the first.
        const double bars = (claps[i] - claps[0]) / 1200.0;
        EXPECT_NEAR((bars - std::round(bars)) * 1200.0, 0, chart_step_ms + 1) << one_to_twenty[i];
        EXPECT_GT(claps[i], claps[i - 1] + 1000) << one_to_twenty[i];
    }
    std::filesystem::remove_all(data);
}

TEST(NumberSong, AKeyDuringOrAfterTheFifthNumberLeavesAtOnce) {
    const program_run whole = whole_song();
    const long key_at = time_of(whole, "key 50");
    ASSERT_GE(key_at, 0);
    const long five = time_of(whole, "voice 5.voc played");
    const long six = time_of(whole, "voice 6.voc played");
    ASSERT_GT(five, 0);
    ASSERT_GT(six, five);
    struct key_case {
        const char* when;
        long at;  // after the menu's 2
    };
    for (const key_case& c :
         {key_case{"while five is said", five - key_at + 60}, key_case{"before six", six - key_at - 40}}) {
        for (const char* key : {"<Esc>", "q"}) {
            const program_run run = run_program(
                {.keys = "2<after " + std::to_string(c.at) + ">" + key + "<after 2000>3<Esc><Esc>y", .sound = true});
            SCOPED_TRACE(std::string(c.when) + ", key " + key);
            const std::vector<std::string> heard = without(voices_after(run, "key 50"), "THANKYOU.voc");
            // Nothing more of the song after the key; the menu takes the 3.
            ASSERT_GE(heard.size(), 6u);
            EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 5),
                      std::vector<std::string>(one_to_twenty.begin(), one_to_twenty.begin() + 5));
            EXPECT_EQ(heard[5], "phoneno.voc");
            const long pressed = key_at + c.at;
            const long left = time_of(run, std::string("key ") + (key[0] == '<' ? "27" : "113"));
            ASSERT_GE(left, pressed);
            EXPECT_LE(left - pressed, 20) << "the key waited for the counting";
            EXPECT_EQ(time_of(run, "voice 6.voc played"), -1);
        }
    }
}

TEST(NumberSong, WithTheVoiceOffTheChartIsSilent) {
    // S on the adult control screen switches the voice off; it says "OK!".
    const program_run run = run_program({.keys = "9S2" + after_the_song, .sound = true});
    EXPECT_EQ(voices_after(run, "key 50"), std::vector<std::string>{"seeya.voc"});
}

// The chart caught with a <shot> 60 ms into the voice of one number (the
// number lit), and the chart waiting after the count. adapter goes to both
// runs, only_shot (draws) to the one with the shot.
struct lit_and_after {
    picture lit, after;
};

lit_and_after shoot_while_said(const std::string& voice, const std::vector<std::string>& adapter,
                               std::vector<std::string> only_shot = {}) {
    const program_run whole = whole_song(adapter);
    const long at = time_of(whole, "voice " + voice + " played") - time_of(whole, "key 50");
    std::vector<std::string> extra = adapter;
    extra.insert(extra.end(), only_shot.begin(), only_shot.end());
    program_run run = run_program({.keys = "2<after " + std::to_string(at + 60) + "><shot>" + after_the_song,
                                   .extra = extra,
                                   .shots = true,
                                   .sound = true});
    const std::vector<std::string> pictures = shots(run);
    EXPECT_GE(pictures.size(), 3u);
    if (pictures.size() < 3) return {};
    // The second picture: mid-count; the third: the chart waiting after it.
    return {load_png(pictures[1]), load_png(pictures[2])};
}

TEST(NumberSong, TheBalloonBeingSaidIsLitAndThenPutBack) {
    const auto [lit, after] = shoot_while_said("3.voc", {}, {"--draws", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"});
    ASSERT_EQ(lit.width, 640);
    const int row1_y = 26 + 38;
    const int third_left = 15 + 246 - 25, first_left = 15 + 86 - 25;
    EXPECT_EQ(lit.at(third_left, row1_y), ega_rgb[15]);
    EXPECT_EQ(lit.at(first_left, row1_y), ega_rgb[1]) << "only the balloon being said is lit";
    // Its number in red on the white balloon.
    EXPECT_GT(lit.count(15 + 230, 26 + 20, 15 + 269, 26 + 59, ega_rgb[4]), 40);
    EXPECT_EQ(after.at(third_left, row1_y), ega_rgb[1]);
    EXPECT_EQ(after.count(15 + 230, 26 + 20, 15 + 269, 26 + 59, ega_rgb[4]), 0);
    EXPECT_GT(after.count(15 + 230, 26 + 20, 15 + 269, 26 + 59, ega_rgb[14]), 40);
}

TEST(NumberSong, OnCgaTheNumberBeingSaidStandsOutInADarkBox) {
    const auto [lit, after] = shoot_while_said("1.voc", {"--adapter", "cga"});
    ASSERT_EQ(lit.width, 640);
    // The "1" of "   1 2 3 4 5": around its cell the rays, mostly lit, are
    // covered by a black box; the "1" in it is white.
    const int cell = 15 + 30 + 3 * 32, top = 26 + 20 - 16;
    const uint32_t white = 0xFFFFFF, black = 0x000000;
    const int margin_black = lit.count(cell - 3, top - 2, cell + 34, top - 1, black) +
                             lit.count(cell - 3, top + 32, cell + 34, top + 33, black);
    EXPECT_EQ(margin_black, 4 * 38) << "a dark box";
    const int digit_white = lit.count(cell, top, cell + 31, top + 31, white);
    EXPECT_GT(digit_white, 60) << "the bright number in it";
    EXPECT_LT(digit_white, 32 * 32 / 2);
    // Put back: the rays again around it, the "1" dark.
    EXPECT_LT(after.count(cell - 3, top - 2, cell + 34, top - 1, black) +
                  after.count(cell - 3, top + 32, cell + 34, top + 33, black),
              4 * 38 - 20);
    EXPECT_GT(after.count(cell, top, cell + 31, top + 31, black), lit.count(cell, top, cell + 31, top + 31, black) / 2);
    // The "2" beside it is not lit.
    EXPECT_EQ(lit.count(cell + 64, top, cell + 95, top + 31, white),
              after.count(cell + 64, top, cell + 95, top + 31, white));
}

}  // namespace
