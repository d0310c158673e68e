// The phone and emergency screens run headless from the menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/surface/gfx.h"
#include "platform/surface/surface.h"
#include "songs_test_support.h"
#include "support/platform_probe.h"

using namespace songs_test;

namespace {

const std::vector<std::string> digit_voices = {"0.voc", "1.voc", "2.voc", "3.voc", "4.voc",
                                               "5.voc", "6.voc", "7.voc", "8.voc", "9.voc"};

bool contains(const std::vector<std::string>& all, const std::string& name) {
    return std::find(all.begin(), all.end(), name) != all.end();
}

std::vector<std::string> phone_voices(const program_run& run) {
    return without(voices_after(run, "key 51"), "THANKYOU.voc");
}

// Keys that answer a screen wait until its drawing, digits and voices are done.
const std::string answer = "<after 8000>";
const std::string then_menu = "<after 4000>";

program_run run_with_number(const char* number, const std::string& keys, std::vector<std::string> extra = {}) {
    program_args args{.keys = keys, .extra = std::move(extra), .shots = true};
    args.data_dir = make_temp_dir();
    if (number) write_file(args.data_dir + "/phone.no", number);
    return run_program(args);
}

// Where the i-th character of the number stands on the 640 x 350 screen.
constexpr int cell_x(int i) { return 15 + 75 + 70 * i; }
constexpr int cell_y = 26 + 174;

// Up to eight characters at full size, one 70 pixels after the other; a
// longer number is shown smaller (phone_long_number_test.cpp).
TEST(PhoneNumbers, ShowsAndSpeaksTheNumberOneCharacterAtATime) {
    struct number_case {
        const char* content;
        std::vector<std::string> spoken;
        int shown;
    };
    const number_case cases[] = {
        {"555-1212", {"5.voc", "5.voc", "5.voc", "1.voc", "2.voc", "1.voc", "2.voc"}, 8},
        {"0123456789", {"0.voc", "1.voc", "2.voc", "3.voc", "4.voc", "5.voc", "6.voc", "7.voc", "8.voc", "9.voc"}, -1},
        {"911", {"9.voc", "1.voc", "1.voc"}, 3},
        {"555 1212\n", {"5.voc", "5.voc", "5.voc"}, 3},  // the second word is never shown
    };
    for (const number_case& c : cases) {
        // Digit colour draw 0: light green.
        program_run run = run_with_number(c.content, "3" + answer + "<Esc>", {"--draws", "0"});
        std::vector<std::string> voices = phone_voices(run);
        ASSERT_FALSE(voices.empty()) << c.content;
        EXPECT_EQ(voices[0], "phoneno.voc") << c.content;
        voices.erase(voices.begin());
        EXPECT_EQ(voices, c.spoken) << c.content;

        picture screen = load_png(shot_after(run, "key 51"));
        ASSERT_EQ(screen.width, 640) << c.content;
        for (int i = 0; i < 8 && c.shown >= 0; ++i) {
            const int lit =
                screen.count(cell_x(i) - 28, cell_y - 28, std::min(cell_x(i) + 27, 624), cell_y + 27, ega_rgb[10]);
            if (i < c.shown) {
                EXPECT_GT(lit, 40) << c.content << " character " << i;
            } else {
                EXPECT_EQ(lit, 0) << c.content << " character " << i;
            }
        }
    }
}

TEST(PhoneNumbers, TheDashIsSilentButKeepsItsPause) {
    program_run run = run_with_number("555-1212", "3" + answer + "<Esc>");
    std::vector<long> at;  // times of the digit voices
    for (size_t i = 0; i < run.trace.size(); ++i)
        for (const std::string& d : digit_voices)
            if (run.trace[i].rfind("voice " + d, 0) == 0) at.push_back(run.times[i]);
    ASSERT_EQ(at.size(), 7u);
    const long step = at[1] - at[0];
    EXPECT_GE(step, 400);
    EXPECT_NEAR(at[2] - at[1], step, 2);
    EXPECT_NEAR(at[3] - at[2], step + 400, 20);  // the dash: drawn, silent, 400 ms more
}

// Virtual time from the first trace line equal to `from` to the first shot after it.
long until_shot(const program_run& run, const std::string& from) {
    for (size_t i = 0; i < run.trace.size(); ++i) {
        if (run.trace[i] != from) continue;
        for (size_t j = i + 1; j < run.trace.size(); ++j)
            if (run.trace[j].rfind("shot ", 0) == 0) return run.times[j] - run.times[i];
    }
    return -1;
}

TEST(PhoneNumbers, WithTheVoiceOffNothingSpeaksButTheEmergencyWaitsRemain) {
    // Voice ("9S") and kaleidoscope ("9K") off; drawing twenty times faster,
    // so that the waits stand out.
    program_run run = run_with_number(
        "555-1212", "9S" + then_menu + "9K" + then_menu + "3" + answer + "x" + answer + "<Esc>", {"--speed", "20"});
    EXPECT_EQ(voices_after(run, "key 51"), std::vector<std::string>{}) << testing::PrintToString(run.trace);
    // The phone screen: 400 ms after the heading and 500 ms after the digits,
    // none between the digits.
    const long phone = until_shot(run, "key 51");
    EXPECT_GE(phone, 900);
    EXPECT_LT(phone, 1300);
    // The emergency screen keeps its 400, 400, 400 and 500 ms.
    const long emergency = until_shot(run, "key 120");
    EXPECT_GE(emergency, 1700);
    EXPECT_LT(emergency, 2100);
}

// The heading as the surface draws it on its own, for comparison with a shot.
std::vector<bool> heading_mask(const char* text) {
    gfx_register_builtins();
    gfx_open(GFX_EGA, 1, "");
    gfx_set_viewport(0, 0, 639, 349, 1);
    gfx_clear_viewport();
    gfx_set_viewport(15, 26, 624, 323, 1);
    gfx_set_text_justify(1, 1);
    gfx_set_text_style(0, 0, 3);
    gfx_set_color(10);
    gfx_text_xy(319, 100, text);
    std::vector<bool> mask;
    for (int y = 26 + 100 - 12; y <= 26 + 100 + 12; ++y)
        for (int x = 15; x <= 624; ++x) mask.push_back(surface_pixel(x, y) == 10);
    gfx_close();
    return mask;
}

std::vector<bool> heading_in(const picture& shot) {
    std::vector<bool> mask;
    for (int y = 26 + 100 - 12; y <= 26 + 100 + 12; ++y)
        for (int x = 15; x <= 624; ++x) mask.push_back(shot.at(x, y) == ega_rgb[10]);
    return mask;
}

// The emergency number as the surface draws it on its own, at size 10 in
// colour 14, against the same rows of a shot.
std::vector<bool> number_mask(const char* text) {
    gfx_register_builtins();
    gfx_open(GFX_EGA, 1, "");
    gfx_set_viewport(0, 0, 639, 349, 1);
    gfx_clear_viewport();
    gfx_set_text_justify(1, 1);
    gfx_set_text_style(0, 0, 10);
    gfx_set_color(14);
    gfx_text_xy(319, 174 + 35, text);
    std::vector<bool> mask;
    for (int y = 174 + 35 - 40; y < 174 + 35 + 40; ++y)
        for (int x = 15; x <= 624; ++x) mask.push_back(surface_pixel(x, y) == 14);
    gfx_close();
    return mask;
}

std::vector<bool> number_in(const picture& shot) {
    std::vector<bool> mask;
    for (int y = 174 + 35 - 40; y < 174 + 35 + 40; ++y)
        for (int x = 15; x <= 624; ++x) mask.push_back(shot.at(x, y) == ega_rgb[14]);
    return mask;
}

TEST(PhoneNumbers, TheEmergencyScreenShowsAndSaysTheFamilysOwnNumber) {
    struct emergency_case {
        const char* content;  // of emergency.no; null: no file
        const char* shown;
        std::vector<std::string> spoken;
    };
    const emergency_case cases[] = {
        {nullptr, "911", {"9.voc", "1.voc", "1.voc"}},
        {"", "911", {"9.voc", "1.voc", "1.voc"}},
        {" \n", "911", {"9.voc", "1.voc", "1.voc"}},
        {"112", "112", {"1.voc", "1.voc", "2.voc"}},
        {"000\n", "000", {"0.voc", "0.voc", "0.voc"}},
        {"1-1-2 police", "1-1-2", {"1.voc", "1.voc", "2.voc"}},  // the dashes silent, the second word unused
    };
    for (const emergency_case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "no file");
        // Kaleidoscope off ("9K"); every draw 0: the number in yellow.
        program_args args{.keys = "9K" + then_menu + "3" + answer + "x" + answer + "<Esc>",
                          .extra = {"--draws", "0,0,0,0,0,0,0,0"},
                          .shots = true};
        args.data_dir = make_temp_dir();
        write_file(args.data_dir + "/phone.no", "5");
        if (c.content) write_file(args.data_dir + "/emergency.no", c.content);
        program_run run = run_program(args);

        std::vector<std::string> voices = voices_after(run, "key 120");
        ASSERT_FALSE(voices.empty());
        EXPECT_EQ(voices[0], "EMERGENC.voc");
        voices.erase(voices.begin());
        EXPECT_EQ(voices, c.spoken);
        picture screen = load_png(shot_after(run, "key 120"));
        ASSERT_EQ(screen.width, 640);
        EXPECT_EQ(number_in(screen), number_mask(c.shown));
    }
}

TEST(PhoneNumbers, FromTheFourthScreenOnTheChildSaysItAlong) {
    // Kaleidoscope off ("9K"); four phone screens, each followed by the emergency screen.
    program_run run = run_with_number("12",
                                      "9K" + then_menu + "3" +
                                          [] {
                                              std::string keys;
                                              for (int i = 0; i < 8; ++i) keys += answer + "x";
                                              return keys;
                                          }() +
                                          answer + "<Esc>",
                                      {"--draws", "0,0,0,0,0,0,0,0,0,0"});
    const std::vector<std::string> voices = phone_voices(run);
    EXPECT_EQ(std::count(voices.begin(), voices.end(), "phoneno.voc"), 3);
    EXPECT_EQ(std::count(voices.begin(), voices.end(), "EMERGENC.voc"), 4);

    // The shots of the phone screens are those after "key 51" and after each repeat key.
    picture third = load_png(shot_after(run, "key 120", 3));
    picture fourth = load_png(shot_after(run, "key 120", 5));
    ASSERT_EQ(third.width, 640);
    ASSERT_EQ(fourth.width, 640);
    EXPECT_EQ(heading_in(third), heading_mask("YOUR PHONE NUMBER IS:"));
    EXPECT_EQ(heading_in(fourth), heading_mask("SAY IT ALONG WITH ME."));
}

TEST(PhoneNumbers, EveryEscEndsTheVisit) {
    struct escape_case {
        std::string keys;
        bool emergency;  // the emergency screen was reached
    };
    const escape_case cases[] = {
        {"3<after 1500><Esc>", false},                                     // while the digits are shown
        {"3" + answer + "<Esc>", false},                                   // answering PRESS ANY KEY TO CONTINUE
        {"3" + answer + "x<Esc>", false},                                  // during the kaleidoscope of the number
        {"9K" + then_menu + "3" + answer + "x" + answer + "<Esc>", true},  // answering PRESS ANY KEY TO REPEAT
    };
    for (const escape_case& c : cases) {
        program_run run = run_with_number("555-1212", c.keys + then_menu + "8", {"--seed", "5"});
        const std::vector<std::string> voices = voices_after(run, "key 51");
        // The menu comes back: "8" there is thanked for (the drawing board says nothing more).
        ASSERT_FALSE(voices.empty()) << c.keys;
        EXPECT_EQ(voices.back(), "THANKYOU.voc") << c.keys;
        EXPECT_EQ(std::count(voices.begin(), voices.end(), "phoneno.voc"), 1) << c.keys;
        EXPECT_EQ(contains(voices, "EMERGENC.voc"), c.emergency) << c.keys;
    }
    // Esc during the digits cuts them short.
    program_run cut = run_with_number("555-1212", "3<after 1500><Esc>");
    const std::vector<std::string> voices = phone_voices(cut);
    const auto spoken =
        std::count_if(voices.begin(), voices.end(), [](const std::string& v) { return contains(digit_voices, v); });
    EXPECT_GT(spoken, 0);
    EXPECT_LT(spoken, 7);
}

// The file's absence is told to the grown-up (on the adult page), not in red
// to the child.
TEST(PhoneNumbers, WithoutTheFileShowsNoDigitsAndNoMessage) {
    for (bool present : {false, true}) {
        program_run run = run_with_number(present ? "555-1212" : nullptr, "3" + answer + "<Esc>", {"--draws", "0"});
        picture screen = load_png(shot_after(run, "key 51"));
        ASSERT_EQ(screen.width, 640);
        EXPECT_EQ(screen.count(319, 174, 319 + 28 * 8 - 1, 181, ega_rgb[4]), 0);
        const std::vector<std::string> voices = phone_voices(run);
        EXPECT_EQ(voices.size(), present ? 8u : 1u);
        EXPECT_EQ(voices[0], "phoneno.voc");
    }
}

}  // namespace
