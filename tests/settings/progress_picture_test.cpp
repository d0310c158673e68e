// The progress picture drawn in-process from a fixed record: held against a
// golden picture per layout family, and inside the frame on every screen.
#include "settings/progress_picture.h"

#include <gtest/gtest.h>

#include "platform/surface/gfx.h"
#include "state/program_state.h"
#include "support/screen_picture.h"

namespace {

std::time_t at(const char* local) {
    std::time_t t = 0;
    EXPECT_TRUE(parse_when(local, &t)) << local;
    return t;
}

// Two weeks of a child who knows the small numbers and mixes up 6 and 9.
progress_view a_record(bool recording_on, const std::string& problem) {
    std::vector<answer> answers;
    std::time_t when = at("2026-12-14 17:00:00");
    auto add = [&](question_game game, int first, int second, int pressed) {
        answer a;
        a.when = when;
        when += 9;
        a.game = game;
        a.first = static_cast<int8_t>(first);
        a.second = static_cast<int8_t>(second);
        a.expected = static_cast<int8_t>(game == question_game::addition      ? first + second
                                         : game == question_game::subtraction ? first - second
                                                                              : first);
        a.pressed = static_cast<char>(pressed);
        a.right = a.expected <= 9 && pressed == '0' + a.expected;
        a.milliseconds = 1500;
        answers.push_back(a);
    };
    for (int round = 0; round < 6; ++round) {
        for (int n = 1; n <= 9; ++n) {
            const int pressed = n == 6 && round % 2 == 0 ? '9'
                                : n == 9 && round == 1   ? '6'
                                : n == 8 && round > 3    ? '3'
                                                         : '0' + n;
            add(round < 3 ? question_game::find_the_number : question_game::easy_counting, n, 0, pressed);
        }
        if (round == 2) when = at("2026-12-21 16:30:00");  // into this week
    }
    for (int a = 1; a <= 4; ++a)
        for (int b = 0; b <= 5; ++b) add(question_game::addition, a, b, a + b == 7 ? '8' : '0' + (a + b) % 10);
    for (int a = 1; a <= 9; a += 2) add(question_game::subtraction, a, a / 2, a == 9 ? 'Q' : '0' + a - a / 2);

    progress_view v;
    v.summary = summarize(answers, at("2026-12-23 18:00:00"));
    v.file = "/home/parent/.local/share/voxamelo/progress.csv";
    v.recording_on = recording_on;
    v.problem = problem;
    return v;
}

struct adapter_case {
    int16_t driver, mode;
    const char* golden;  // one per layout family; none for the rest
};

constexpr adapter_case adapters[] = {
    {GFX_EGA, 1, "progress_ega.png"},    // 350 rows in colour (VGA too)
    {GFX_CGA, 4, "progress_cga.png"},    // 200 rows, two colours (MCGA too)
    {GFX_HERC, 0, "progress_herc.png"},  // 348 rows, two colours, shifted right
    {GFX_EGAMONO, 3, nullptr},
    {GFX_EGA64, 1, nullptr},  // four colours
    {GFX_EGA, 0, nullptr},    // 200 rows in colour
};

TEST(ProgressPicture, EachLayoutFamilyMatchesItsGolden) {
    for (const adapter_case& c : adapters) {
        if (!c.golden) continue;
        SCOPED_TRACE(c.golden);
        open_screen(c.driver, c.mode);
        draw_progress_picture(a_record(true, ""));
        expect_screen_matches_golden(c.golden);
    }
}

// Every line stays inside the frame, the longest texts included: recording
// off, a problem to report and a path longer than a line.
TEST(ProgressPicture, EverythingStaysInsideTheFrameOnEveryScreen) {
    const std::string long_path = "/home/" + std::string(120, 'p') + "/progress.csv";
    for (const adapter_case& c : adapters) {
        SCOPED_TRACE(testing::Message() << "driver " << c.driver << " mode " << c.mode);
        open_screen(c.driver, c.mode);
        progress_view v = a_record(false, long_path + ": No space left on device");
        v.file = long_path;
        draw_progress_picture(v);
        const picture p = picture_now();
        const uint32_t background = p.at(state.max_x - 20, state.max_y - 12);
        // What the picture drew lies in the inner viewport, 5 pixels clear of
        // its edges: nothing runs into the frame and gets cut off.
        const extent drawn = extent_of(
            [&](int x, int y) {
                return x > 15 && x < state.max_x - 15 && y > 26 && y < state.max_y - 10 && p.at(x, y) != background;
            },
            p.width, p.height);
        EXPECT_GE(drawn.left, 20) << drawn;
        EXPECT_LE(drawn.right, state.max_x - 20) << drawn;
        EXPECT_GE(drawn.top, 28) << drawn;
        EXPECT_LE(drawn.bottom, state.max_y - 11) << drawn;
    }
}

}  // namespace
