// The "WAY TO GO" burst as the find-the-number game shows it: in the inner
// viewport of the activity frame, text centred at size 3.
#include <gtest/gtest.h>

#include <string>

#include "platform/surface/gfx.h"
#include "rewards/rewards.h"
#include "state/program_state.h"
#include "support/reward_harness.h"

namespace {

// The frame's inner viewport on the 640 x 350 screen.
constexpr int left = 15, top = 26, right = 624, bottom = 339;
// The rings' centre: (max_x / 2, max_y / 2) inside that viewport.
constexpr int cx = left + 319, cy = top + 174;
// Operations: the grey backdrop, 51 rings, the text, the final clear.
constexpr long text_op = 1 + 51 + 1;

reward_result run_way_to_go(int voice_on) {
    reward_setup setup;
    setup.voice_on = voice_on;
    setup.shot_after_op = text_op;
    setup.record_op_times = true;
    return run_reward(setup, [](auto&) {
        gfx_set_fill(1, 7);
        gfx_bar(0, 0, state.max_x, state.max_y);
        gfx_set_viewport(left, top, right, bottom, 1);
        gfx_set_text_style(0, 0, 3);
        gfx_set_text_justify(1, 1);
        reward_way_to_go();
    });
}

bool inside_viewport(int x, int y) { return x >= left && x <= right && y >= top && y <= bottom; }

TEST(WayToGo, RingsRunThroughTheColoursInsideTheCallersViewport) {
    reward_result run = run_way_to_go(1);
    ASSERT_TRUE(run.ok);
    ASSERT_EQ(run.drawing_ops, text_op + 1);
    const frame& f = run.kept;
    ASSERT_EQ(f.width, 640);

    // Ring n lies between radii 9(n-1) and 9n across, 5(n-1) and 5n up and down,
    // filled with colour n, which the screen shows as n mod 16. The text covers
    // 108 pixels each side and 12 up and down of the centre.
    for (int n = 3; n <= 27; ++n) {
        EXPECT_EQ(f.at(cx, cy + 5 * n - 2), n % 16) << "below, ring " << n;
        EXPECT_EQ(f.at(cx, cy - 5 * n + 2), n % 16) << "above, ring " << n;
    }
    for (int n = 14; n <= 32; ++n) {
        EXPECT_EQ(f.at(cx + 9 * n - 4, cy), n % 16) << "right, ring " << n;
        EXPECT_EQ(f.at(cx - 9 * n + 4, cy), n % 16) << "left, ring " << n;
    }
    // The outer rings are cut at the viewport's edges; outside, the backdrop stays.
    EXPECT_EQ(f.at(left, cy), 36 % 16);
    EXPECT_EQ(f.at(left - 1, cy), 7);
    EXPECT_EQ(f.at(cx, bottom + 1), 7);
    long outside_changed = 0, text_white = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (!inside_viewport(x, y))
                outside_changed += f.at(x, y) != 7;
            else if (x > cx - 108 && x < cx + 108 && y > cy - 12 && y < cy + 12)
                text_white += f.at(x, y) == 15;
        }
    EXPECT_EQ(outside_changed, 0);
    EXPECT_GT(text_white, 200) << "WAY TO GO is written in white at the centre";

    // At the end only the viewport is cleared.
    long left_over = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) left_over += run.final_screen.at(x, y) != (inside_viewport(x, y) ? 0 : 7);
    EXPECT_EQ(left_over, 0);
}

TEST(WayToGo, SweepRisesThenPraiseIsSaidAndWritten) {
    reward_result run = run_way_to_go(1);
    ASSERT_TRUE(run.ok);
    std::vector<std::string> expected;
    for (int hz = 100; hz <= 5000; hz += 100) expected.push_back("tone " + std::to_string(hz));
    expected.push_back("tone off");
    std::vector<std::string> tones = lines_starting(run, "tone ");
    EXPECT_EQ(tones, expected) << "the first ring asks for 0 Hz, which sounds nothing";

    // The voices come after their pauses, and the text between them.
    double tone_off_at = -1, super_at = -1, way_to_go_at = -1;
    for (size_t i = 0; i < run.trace.size(); ++i) {
        const std::string& line = run.trace[i];
        if (line == "tone off") tone_off_at = run.times[i];
        if (line.rfind("voice super.voc ", 0) == 0) super_at = run.times[i];
        if (line.rfind("voice waytogo.voc ", 0) == 0) way_to_go_at = run.times[i];
    }
    ASSERT_GE(tone_off_at, 0);
    ASSERT_GE(super_at, 0);
    ASSERT_GE(way_to_go_at, 0);
    EXPECT_EQ(lines_starting(run, "voice ").size(), 2u);
    EXPECT_GE(super_at - tone_off_at, 800);
    ASSERT_EQ(run.op_times.size(), static_cast<size_t>(text_op + 1));
    EXPECT_GE(run.op_times[text_op - 1], super_at + 800);
    EXPECT_LE(run.op_times[text_op - 1], way_to_go_at + 1);  // trace times are whole ms
    EXPECT_GE(run.op_times[text_op], way_to_go_at + 2000);
}

TEST(WayToGo, VoiceOffMakesNoSoundButKeepsThePauses) {
    reward_result run = run_way_to_go(-2);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(lines_starting(run, "tone "), std::vector<std::string>{"tone off"});
    EXPECT_TRUE(lines_starting(run, "voice ").empty());
    ASSERT_EQ(run.op_times.size(), static_cast<size_t>(text_op + 1));
    // Between the last ring and the text: 800 + 800 ms (and the last ring's
    // own small cost); between the text and the clear: 2000 ms.
    const double before_text = run.op_times[text_op - 1] - run.op_times[text_op - 2];
    const double before_clear = run.op_times[text_op] - run.op_times[text_op - 1];
    EXPECT_GE(before_text, 1600);
    EXPECT_LT(before_text, 1610);
    EXPECT_GE(before_clear, 2000);
    EXPECT_LT(before_clear, 2010);
    EXPECT_GE(run.elapsed_ms, 3600);
    // The picture is the same as with the voice on.
    reward_result voiced = run_way_to_go(1);
    EXPECT_EQ(run.kept.pixels, voiced.kept.pixels);
}

}  // namespace
