// The board's words once a finger has touched the screen: fingers, the wipe
// button and the house, not the mouse's buttons and keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "activities/easy_draw.h"
#include "platform/input/touch.h"
#include "platform/surface/gfx.h"
#include "platform/surface/surface.h"
#include "state/program_state.h"
#include "support/platform_probe.h"

namespace {

// The board's title and help line as setup_draw_board draws them.
std::vector<uint8_t> board_words(bool touched) {
    touch_reset();
    if (touched) {
        touch_set_output(1024, 768, 1);
        touch_finger(1, touch_phase::down, 0, 0, 0);
        touch_finger(1, touch_phase::up, 0, 0, 10);
    }
    gfx_register_builtins();
    gfx_open(GFX_EGA, 1, "");
    state = program_state{};
    state.graph_driver = GFX_EGA;
    gfx_set_viewport(0, 0, 639, 349, 1);
    setup_draw_board();
    std::vector<uint8_t> words;
    for (int y : {4, 5, 6, 7, 8, 9, 10, 339, 340, 341, 342, 343, 344, 345})
        for (int x = 3; x < 556; ++x) words.push_back(static_cast<uint8_t>(surface_pixel(x, y)));
    gfx_close();
    touch_reset();
    return words;
}

TEST(EasyDrawTouch, TheBoardSpeaksOfFingersOnceTouched) {
    const std::vector<uint8_t> mouse = board_words(false), fingers = board_words(true);
    EXPECT_NE(mouse, fingers);
    // Words stand on both: neither line is blank.
    int lit = 0;
    for (uint8_t p : fingers) lit += p != 0;
    EXPECT_GT(lit, 1000);
    // Without a touch the board is as it always was.
    EXPECT_EQ(mouse, board_words(false));
}

}  // namespace
