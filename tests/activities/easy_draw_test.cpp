// The drawing board driven with key scripts' mouse items; <shot> pictures the
// board while it waits for the mouse.
#include <gtest/gtest.h>

#include "activities/games_support.h"

namespace {

// The board's pictures, in the order the script's <shot> items took them.
struct board_run {
    program_run run;
    std::vector<picture> shots;
};

board_run draw(const std::string& items, std::vector<std::string> extra = {}) {
    board_run b;
    b.run = run_program({.keys = "8" + items + "<Esc>", .extra = std::move(extra), .shots = true});
    bool on_board = false;
    for (auto& line : b.run.trace) {
        if (line == "key 56")
            on_board = true;
        else if (line == "key 27")
            on_board = false;
        else if (on_board && line.rfind("shot ", 0) == 0)
            b.shots.push_back(load_png(b.run.shots_dir + "/" + line.substr(5)));
    }
    return b;
}

constexpr int MX = 639, MY = 349;
const uint32_t YELLOW = ega(14), WHITE = ega(15), BLACK = ega(0);

// Inside the inner frame, clear of its outline.
int board_count(const picture& p, uint32_t colour) { return p.count(colour, 3, 14, MX - 3, MY - 14); }

uint32_t swatch(const picture& p) { return p.at(MX - 50, MY - 6); }

TEST(EasyDraw, StrokeStartsWithADotAndJoinsTheLaterReports) {
    auto b = draw(
        "<move 100 100><ldown><move 150 100><move 150 150><move 200 150><lup>"
        "<move 400 300><shot>");
    ASSERT_EQ(b.shots.size(), 1u);
    const picture& p = b.shots[0];
    EXPECT_EQ(p.at(100, 100), YELLOW);  // the dot where the button went down
    EXPECT_EQ(p.at(125, 100), BLACK);   // the first move after the press only moves the pen
    EXPECT_EQ(p.count(YELLOW, 150, 100, 150, 150), 51);
    EXPECT_EQ(p.count(YELLOW, 150, 150, 200, 150), 51);
    EXPECT_EQ(board_count(p, YELLOW), 1 + 51 + 50);
    // Moving with no button held draws nothing, and the pointer is never in the picture.
    EXPECT_EQ(board_count(p, WHITE), 0);
    // The board is silent.
    EXPECT_EQ(trace_lines(b.run, "voice ").size(), 2u);  // welcome and THANKYOU only
    EXPECT_TRUE(trace_lines(b.run, "tone ").empty());
}

TEST(EasyDraw, PointerStaysInsideTheInnerFrame) {
    auto b = draw("<move 0 0><ldown><lup><move 700 400><ldown><lup><shot>");
    ASSERT_EQ(b.shots.size(), 1u);
    EXPECT_EQ(b.shots[0].at(3, 15), YELLOW);
    EXPECT_EQ(b.shots[0].at(MX - 3, MY - 15), YELLOW);
    EXPECT_EQ(board_count(b.shots[0], YELLOW), 2);
}

TEST(EasyDraw, RightButtonStepsThePenColour) {
    struct {
        const char* items;
        int colour;
    } cases[] = {
        {"", 14},
        {"<rdown><rup>", 15},
        {"<rdown><move 300 200><move 310 200><rup>", 1},  // and once more per movement held
        {"<rdown><rup><rdown><rup><rdown><rup>", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.items);
        auto b = draw(std::string(c.items) + "<shot>");
        ASSERT_EQ(b.shots.size(), 1u);
        EXPECT_EQ(swatch(b.shots[0]), ega(c.colour));
    }
}

TEST(EasyDraw, PenColourCyclesThroughAllSixteenAndDrawsInIt) {
    std::string items;
    for (int i = 0; i < 16; ++i) items += "<rdown><rup><shot>";
    items += "<rdown><rup><move 300 200><ldown><lup><shot>";
    auto b = draw(items);
    ASSERT_EQ(b.shots.size(), 17u);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(swatch(b.shots[i]), ega((14 + 1 + i) % 16));  // 15, 0, 1, ... 13, 14
    }
    EXPECT_EQ(b.shots[16].at(300, 200), WHITE);  // the dot is in the pen's new colour
}

TEST(EasyDraw, BothButtonsStepTheBackgroundAndEraseKeepsItsPlace) {
    // Each right press while the left is held is one report with both buttons.
    const std::string both = "<ldown><rdown><rup><lup><shot>";
    std::string items;
    for (int i = 0; i < 14; ++i) items += both;
    items += "E<shot>" + both;
    auto b = draw("<move 300 300>" + items);
    ASSERT_EQ(b.shots.size(), 16u);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.shots[i].at(500, 100), ega((i + 1) % 14));  // 1 ... 13, then 0
    }
    // E: a fresh board on black, the pen yellow again, nothing of the old strokes.
    const picture& erased = b.shots[14];
    EXPECT_EQ(erased.at(500, 100), BLACK);
    EXPECT_EQ(swatch(erased), YELLOW);
    EXPECT_EQ(erased.at(300, 300), BLACK);
    // and the background steps on from where it was.
    EXPECT_EQ(b.shots[15].at(500, 100), ega(1));
}

TEST(EasyDraw, EraseDuringAStrokeLeavesNoLineFromTheCorner) {
    // The first move after the erase only places the pen; the next one draws.
    auto b = draw(
        "<move 300 200><ldown><move 310 200><move 320 210>e<after 3000>"
        "<move 330 220><move 340 220><lup><shot>");
    ASSERT_EQ(b.shots.size(), 1u);
    const picture& p = b.shots[0];
    EXPECT_EQ(p.count(YELLOW, 330, 220, 340, 220), 11);
    EXPECT_EQ(board_count(p, YELLOW), 11);
}

TEST(EasyDraw, WithoutAMouseSaysSorryAndDrawsNothing) {
    auto b = draw("<move 100 200><ldown><move 150 200><lup><shot>", {"--no-mouse"});
    ASSERT_EQ(b.shots.size(), 1u);
    const picture& p = b.shots[0];
    int sorry = p.count(YELLOW, 150, 100, 150 + 26 * 8 - 1, 107);
    EXPECT_GT(sorry, 50);
    EXPECT_EQ(board_count(p, YELLOW), sorry);
    EXPECT_EQ(trace_lines(b.run, "exit").size(), 1u);  // Esc still leaves

    auto with_mouse = draw("<shot>");
    ASSERT_EQ(with_mouse.shots.size(), 1u);
    EXPECT_EQ(board_count(with_mouse.shots[0], YELLOW), 0);
}

}  // namespace

namespace {

// A stroke made while the hints still stand (a child starts at once) is
// drawn, as one made later is.
TEST(EasyDraw, AStrokeWhileTheHintsStandIsKept) {
    for (int at : {300, 1000, 2000}) {
        SCOPED_TRACE(at);
        auto b = draw("<after " + std::to_string(at) + "><move 100 200><ldown><move 150 200><move 150 250><lup>" +
                      "<after 3000><move 400 300><shot>");
        ASSERT_EQ(b.shots.size(), 1u);
        const picture& p = b.shots[0];
        EXPECT_EQ(p.at(100, 200), YELLOW);  // the dot
        EXPECT_EQ(p.count(YELLOW, 150, 200, 150, 250), 51);
    }
}

}  // namespace
