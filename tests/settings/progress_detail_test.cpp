// The progress picture's page of each number, drawn in-process from a fixed
// record: held against a golden picture per layout family, inside the frame
// on every screen, and saying what the record says.
#include "settings/progress_detail.h"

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

// Four weeks of find the number: 1 to 5 known and quick; 6 to 9 slow and
// getting better week by week, 8 mixed up with 7; half a minute of banging;
// and a few sums.
number_report a_month() {
    std::vector<answer> answers;
    auto add = [&](std::time_t when, question_game game, int first, int second, char pressed, int ms) {
        answer a;
        a.when = when;
        a.game = game;
        a.first = static_cast<int8_t>(first);
        a.second = static_cast<int8_t>(second);
        a.expected = static_cast<int8_t>(game == question_game::addition ? first + second : first);
        a.pressed = pressed;
        a.right = a.expected <= 9 && pressed == '0' + a.expected;
        a.milliseconds = ms;
        answers.push_back(a);
    };
    const std::time_t first_monday = at("2026-12-07 17:00:00");
    for (int week = 0; week < 4; ++week) {
        std::time_t when = first_monday + week * 7 * 86400;
        for (int n = 1; n <= 9; ++n)
            for (int i = 0; i < 4; ++i) {
                const bool hard = n >= 6;
                const bool right = !hard || i < week + 1;
                add(when += 10, question_game::find_the_number, n, 0,
                    right ? static_cast<char>('0' + n) : (n == 8 ? '7' : '5'), hard ? 9000 - week * 1500 : 2500);
            }
        add(when += 10, question_game::addition, 4, 4, week < 2 ? '7' : '8', 4000);
    }
    for (int i = 0; i < 6; ++i) add(at("2026-12-29 10:00:00") + i * 5, question_game::find_the_number, 3, 0, 'K', 120);
    return report_numbers(answers, at("2027-01-01 12:00:00"));
}

struct adapter_case {
    int16_t driver, mode;
    const char* golden;
};

constexpr adapter_case adapters[] = {
    {GFX_EGA, 1, "progress_detail_ega.png"},
    {GFX_CGA, 4, "progress_detail_cga.png"},
    {GFX_HERC, 0, "progress_detail_herc.png"},
    {GFX_EGAMONO, 3, nullptr},
    {GFX_EGA64, 1, nullptr},
    {GFX_EGA, 0, nullptr},
};

TEST(ProgressDetail, EachLayoutFamilyMatchesItsGolden) {
    const number_report report = a_month();
    for (const adapter_case& c : adapters) {
        if (!c.golden) continue;
        SCOPED_TRACE(c.golden);
        open_screen(c.driver, c.mode);
        draw_progress_detail(report, question_game::find_the_number);
        expect_screen_matches_golden(c.golden);
    }
}

TEST(ProgressDetail, EveryGamesPageStaysInsideTheFrameOnEveryScreen) {
    const number_report report = a_month();
    for (const adapter_case& c : adapters)
        for (int g = 0; g < QUESTION_GAMES; ++g) {
            SCOPED_TRACE(testing::Message() << "driver " << c.driver << " mode " << c.mode << " game " << g);
            open_screen(c.driver, c.mode);
            draw_progress_detail(report, static_cast<question_game>(g));
            const picture p = picture_now();
            const uint32_t background = p.at(state.max_x - 20, state.max_y - 12);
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

// What the page is drawn from: the trend week by week, the time to a
// right answer, banging apart.
TEST(ProgressDetail, TheReportGivesEachNumberItsTrendAndSpeed) {
    const number_report report = a_month();
    const number_row* six = nullptr;
    const number_row* three = nullptr;
    for (const number_row& r : report.rows) {
        if (r.game != question_game::find_the_number) continue;
        if (r.number == 6) six = &r;
        if (r.number == 3) three = &r;
    }
    ASSERT_NE(six, nullptr);
    ASSERT_NE(three, nullptr);
    for (int w = 0; w < REPORT_WEEKS; ++w) {
        EXPECT_EQ(six->weeks[w].asked, 4);
        EXPECT_EQ(six->weeks[w].right, w + 1);
    }
    EXPECT_EQ(six->median_right_ms, 6000);
    EXPECT_EQ(three->median_right_ms, 2500);
    EXPECT_EQ(three->banging, 6);
    EXPECT_EQ(three->answers.asked, 16);
}

}  // namespace
