// The kaleidoscope: its set-up draws, the counts each kind fixes, the colour
// rule of the two-colour screens, and how a key stops it.
#include <gtest/gtest.h>

#include "platform/surface/gfx.h"
#include "rewards/rewards.h"
#include "state/program_state.h"
#include "support/reward_harness.h"

namespace {

int kind_draw(int kind) { return kind == 10 ? 32767 : draw_giving(kind - 1, 9); }
int pattern_draw(int pattern) { return pattern == 5 ? 32767 : draw_giving(pattern, 5); }
int figures_draw(int figures) { return draw_giving(figures - 30, 50); }

reward_result run_kaleidoscope(reward_setup setup) {
    return run_reward(setup, [](auto&) { kaleidoscope(); });
}

// The standard colours, as the background shows them.
const unsigned ega[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                          0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct kind_case {
    int kind;
    int figures_drawn_at_setup;
    int steps;    // each step draws the figure at four points
    int figures;  // what actually runs
};

TEST(Kaleidoscope, EachKindRunsItsStepsAndFigures) {
    const kind_case cases[] = {
        {1, 30, 400, 200}, {9, 80, 400, 200},  // pixel kinds always run 200 figures
        {2, 30, 400, 30},  {3, 31, 400, 31},  {4, 30, 300, 30}, {5, 30, 200, 30},
        {6, 30, 450, 30},  {7, 30, 450, 30},  {8, 80, 80, 80},  {10, 30, 100, 30},  // the rare blank kind
    };
    for (const kind_case& c : cases) {
        reward_setup setup;
        setup.draws = {kind_draw(c.kind), pattern_draw(5), figures_draw(c.figures_drawn_at_setup)};
        reward_result run = run_kaleidoscope(setup);
        ASSERT_TRUE(run.ok) << "kind " << c.kind;
        // Three set-up draws, then colour, u and v for every figure.
        EXPECT_EQ(run.draws_used, 3 + 3 * c.figures) << "kind " << c.kind;
        // The clear, then four figures a step; the blank kind draws nothing at all.
        const long figure_ops = c.kind == 10 ? 0 : 4L * c.steps * c.figures;
        EXPECT_EQ(run.drawing_ops, 1 + figure_ops) << "kind " << c.kind;
        EXPECT_EQ(run.background_rgb, ega[c.kind]) << "kind " << c.kind;
        EXPECT_EQ(run.activity_key, 0) << "kind " << c.kind;
    }
}

TEST(Kaleidoscope, TwoColourScreensDrawAgainForFewerFigures) {
    struct screen_case {
        const char* adapter;
        int kind;
        int replacement_draw;
        int figures;
    };
    const screen_case cases[] = {
        {"cga", 5, 32767, 35},
        {"herc", 5, 0, 15},
        {"mcga", 4, draw_giving(7, 20), 22},  // runs as CGA
        {"cga", 1, 0, 200},                   // the pixel kinds still run 200
    };
    for (const screen_case& c : cases) {
        reward_setup setup;
        setup.adapter = c.adapter;
        setup.draws = {kind_draw(c.kind), pattern_draw(0), figures_draw(80), c.replacement_draw};
        reward_result run = run_kaleidoscope(setup);
        ASSERT_TRUE(run.ok) << c.adapter;
        EXPECT_EQ(run.draws_used, 4 + 3 * c.figures) << c.adapter << " kind " << c.kind;
    }
}

TEST(Kaleidoscope, FigureDrawnAtFourMirrorPointsInItsColour) {
    // Kind 1 standing still (pattern 5), stopped by a key seen at the second
    // step, so only the first figure's four pixels are on the screen.
    // u = 10000 * 35535 / 32767 + 100 = 10944 -> dx 85; v from 5000 -> 5522 -> dy 43.
    constexpr int lit = -1;  // any foreground on a two-colour screen
    struct colour_case {
        const char* adapter;
        int colour_draw;
        int pixel;
    };
    const colour_case cases[] = {
        {"vga", 0, 1},       {"vga", draw_giving(14, 15), 15},
        {"vga", 32767, 0},    // colour 16 keeps only its low bits: shows as the background
        {"cga", 26213, lit},  // colour 12, the last one drawn in white
        {"cga", 26214, 0},    // colour 13 becomes black
        {"cga", 32767, 0},    // colour 16 likewise
        {"herc", 26214, 0},  {"herc", 0, lit},
    };
    for (const colour_case& c : cases) {
        reward_setup setup;
        setup.adapter = c.adapter;
        setup.draws = {kind_draw(1), pattern_draw(5), 0};
        if (std::string(c.adapter) != "vga") setup.draws.push_back(0);
        setup.draws.insert(setup.draws.end(), {c.colour_draw, 10000, 5000});
        setup.keys = {{3, 'k', 0}};  // after the clear and two pixels of the first step
        reward_result run = run_kaleidoscope(setup);
        const std::string label = std::string(c.adapter) + " draw " + std::to_string(c.colour_draw);
        ASSERT_TRUE(run.ok) << label;
        EXPECT_EQ(run.draws_used, static_cast<int>(setup.draws.size())) << label;
        EXPECT_EQ(run.drawing_ops, 1 + 8) << label;  // the key is read at step 2, which is still drawn

        const frame& f = run.final_screen;
        const int cx = (f.width - 1) / 2, cy = (f.height - 1) / 2;
        const int points[4][2] = {{cx + 85, cy + 43}, {cx + 85, cy - 43}, {cx - 85, cy + 43}, {cx - 85, cy - 43}};
        for (auto& p : points) {
            const int pixel = f.at(p[0], p[1]);
            if (c.pixel == lit)
                EXPECT_GT(pixel, 0) << label << " at " << p[0] << "," << p[1];
            else
                EXPECT_EQ(pixel, c.pixel) << label << " at " << p[0] << "," << p[1];
        }
        long drawn = 0;
        for (uint8_t px : f.pixels) drawn += px != 0;
        EXPECT_EQ(drawn, c.pixel == 0 ? 0 : 4) << label;
    }
}

TEST(Kaleidoscope, EachKindDrawsItsFigure) {
    // One figure in white at the points (319 +- 85, 174 +- 43), standing
    // still, stopped at its second step. Each case names pixels that the
    // kind's figure at (px, py) = (404, 217) must and must not cover.
    struct probe {
        int x, y;
        bool lit;
    };
    struct figure_case {
        int kind;
        std::vector<probe> probes;
    };
    const int px = 404, py = 217, cx = 319, cy = 174;
    const figure_case cases[] = {
        {2, {{cx, cy, true}, {361, 195, true}, {0, 0, false}}},        // to the centre
        {3, {{0, 0, true}, {px / 2, py / 2, true}, {cx, cy, false}}},  // to the top-left corner
        {4,
         {{cx + 40, cy, true},
          {cx + 40, py, true},
          {px, cy + 20, true},  // outline from the centre
          {cx + 40, cy + 20, false}}},
        {5, {{px + 15, py, true}, {px - 15, py, true}, {px, py, false}}},                      // radius 15
        {8, {{px, py, true}, {px + 19, py, true}, {px, py + 9, true}, {px + 25, py, false}}},  // filled, 20 by 10
    };
    for (const figure_case& c : cases) {
        reward_setup setup;
        setup.draws = {kind_draw(c.kind), pattern_draw(5), 0, draw_giving(14, 15), 10000, 5000};
        setup.keys = {{3, 'k', 0}};
        reward_result run = run_kaleidoscope(setup);
        ASSERT_TRUE(run.ok) << "kind " << c.kind;
        for (const probe& p : c.probes)
            EXPECT_EQ(run.final_screen.at(p.x, p.y), p.lit ? 15 : 0)
                << "kind " << c.kind << " at " << p.x << "," << p.y;
    }

    // The two text kinds: a glyph at size 2 (16 x 16) placed by the
    // justification in force, here left and top.
    // The same glyph is then written at (0, 0) in the text style the
    // kaleidoscope leaves, and must look the same.
    for (int kind : {6, 7}) {
        reward_setup setup;
        setup.draws = {kind_draw(kind), pattern_draw(5), 0, draw_giving(14, 15), 10000, 5000};
        setup.keys = {{3, 'k', 0}};
        reward_result run = run_reward(setup, [kind](auto&) {
            gfx_set_text_justify(0, 2);
            kaleidoscope();
            gfx_text_xy(0, 0, kind == 6 ? "/" : "\x03");
        });
        ASSERT_TRUE(run.ok) << "kind " << kind;
        long in_cell = 0, elsewhere = 0;
        const frame& f = run.final_screen;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const bool cell = x >= px && x < px + 16 && y >= py && y < py + 16;
                bool any_cell = false;
                for (int x0 : {px, 2 * cx - px})
                    for (int y0 : {py, 2 * cy - py}) any_cell |= x >= x0 && x < x0 + 16 && y >= y0 && y < y0 + 16;
                if (f.at(x, y) == 0) continue;
                if (cell)
                    ++in_cell;
                else if (!any_cell)
                    ++elsewhere;
            }
        EXPECT_GT(in_cell, 8) << "kind " << kind;
        long differ = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) differ += f.at(px + x, py + y) != f.at(x, y);
        EXPECT_EQ(differ, 0) << "kind " << kind;
        EXPECT_EQ(elsewhere, in_cell) << "kind " << kind << ": only the four cells and the reference";
    }
}

TEST(Kaleidoscope, KeyStopsItAfterTheStepThatSawIt) {
    // Kind 5 (circles, 200 steps), 30 figures. A key arriving during step 8
    // of the third figure is read at step 9, which is drawn; nothing follows.
    struct key_case {
        int code;
        int scan;
        int left_in_activity_key;
    };
    const key_case cases[] = {{27, 0, 27}, {'7', 0, '7'}, {0, 72, 0}};  // Esc, a digit, the Up arrow
    const long during_step_8_of_figure_3 = 1 + 4 * 200 * 2 + 4 * 7;
    for (const key_case& c : cases) {
        reward_setup setup;
        setup.draws = {kind_draw(5), pattern_draw(0), figures_draw(30)};
        setup.keys = {{during_step_8_of_figure_3, c.code, c.scan}, {during_step_8_of_figure_3, 'x', 0}};
        reward_result run = run_kaleidoscope(setup);
        ASSERT_TRUE(run.ok);
        EXPECT_EQ(run.activity_key, c.left_in_activity_key);
        EXPECT_EQ(run.keys_left, 0) << "the keys after it are discarded";
        EXPECT_EQ(run.draws_used, 3 + 3 * 3);
        EXPECT_EQ(run.drawing_ops, during_step_8_of_figure_3 + 4);
    }
}

TEST(Kaleidoscope, KeyAtTheFirstStepOfAFigureEndsAfterThatStep) {
    // The key arrives with the last circle of figure 1: figure 2 makes its
    // three draws, draws its first step and ends.
    for (int kind : {5, 1}) {
        const long steps = kind == 5 ? 200 : 400;
        reward_setup setup;
        setup.draws = {kind_draw(kind), pattern_draw(2), figures_draw(50)};
        setup.keys = {{1 + 4 * steps, 27, 0}};
        reward_result run = run_kaleidoscope(setup);
        ASSERT_TRUE(run.ok);
        EXPECT_EQ(run.activity_key, 27) << "kind " << kind;
        EXPECT_EQ(run.draws_used, 3 + 3 * 2) << "kind " << kind;
        EXPECT_EQ(run.drawing_ops, 1 + 4 * steps + 4) << "kind " << kind;
    }
}

TEST(Kaleidoscope, TakesTheWholeScreenAndDropsWaitingKeys) {
    reward_setup setup;
    setup.draws = {kind_draw(10), pattern_draw(3), figures_draw(30)};
    setup.keys_before = {'a', 27};  // banged before the reward began
    reward_result run = run_reward(setup, [](auto&) {
        gfx_set_viewport(0, 0, state.max_x, state.max_y, 1);
        gfx_set_fill(1, 4);
        gfx_bar(0, 0, state.max_x, state.max_y);
        gfx_set_viewport(100, 50, 200, 150, 1);  // a caller's inner viewport
        kaleidoscope();
        gfx_put_pixel(0, 0, 5);  // the viewport it leaves is the whole screen
    });
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.draws_used, 3 + 3 * 30) << "the waiting keys did not stop it";
    EXPECT_EQ(run.activity_key, 0);
    EXPECT_EQ(run.keys_left, 0);
    const frame& f = run.final_screen;
    ASSERT_EQ(f.width, 640);
    long uncleared = 0;
    for (uint8_t px : f.pixels) uncleared += px != 0;
    EXPECT_EQ(f.at(0, 0), 5);
    EXPECT_EQ(uncleared, 1);
    EXPECT_EQ(run.background_rgb, ega[10]);
}

}  // namespace
