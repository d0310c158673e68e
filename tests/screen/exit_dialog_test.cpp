// The exit question driven by key scripts: the answer, the farewell, the reset
// hint, and the screen put back as it was.
#include <gtest/gtest.h>

#include <string>

#include "exit_question/exit_dialog.h"
#include "platform/console/console.h"
#include "platform/input/key_queue.h"
#include "platform/input/key_script.h"
#include "platform/input/script_player.h"
#include "platform/surface/gfx.h"
#include "state/program_state.h"
#include "support/platform_probe.h"
#include "support/run_program.h"
#include "support/screen_picture.h"

namespace {

struct answer_case {
    const char* typed_before;  // already waiting when the question comes
    const char* script;        // what the child answers
    exit_answer answer;
    char activity_key;
    int still_waiting;  // the next code key_wait gives afterwards, or -1 for none
};

TEST(ExitDialogAnswers, RecordTheAnswerAndPutTheTextStyleBack) {
    const answer_case cases[] = {
        {"", "Y", exit_answer::leave, 'q', -1},
        {"", "y", exit_answer::leave, 'q', -1},
        {"", "N", exit_answer::stay, 'N', -1},
        {"y", "N", exit_answer::stay, 'N', -1},               // keys typed before the question do not answer it
        {"", "<Up>", exit_answer::stay, 'N', 72},             // refused by its first code; the scan code stays
        {"", "<C-y>x", exit_answer::keyboard_reset, 27, -1},  // the reset hint waits for any key
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed_before) + "|" + c.script);
        open_screen(GFX_EGA, 1);
        key_queue_clear();
        flush_keys();
        std::vector<script_item> items;
        std::string error;
        ASSERT_TRUE(parse_key_script(c.script, &items, &error)) << error;
        script_load(items);
        for (const char* k = c.typed_before; *k; ++k) key_queue_push(*k);

        state.menu_key = 27;
        state.activity_key = 'q';
        gfx_set_text_style(1, 0, 3);
        gfx_set_text_justify(2, 0);
        EXPECT_EQ(confirm_exit(), c.answer);
        EXPECT_EQ(state.menu_key, 27);  // the menu's key is the caller's to keep
        EXPECT_EQ(state.activity_key, c.activity_key);
        text_settings ts;
        gfx_get_text_settings(&ts);
        EXPECT_EQ(ts.font, 1);
        EXPECT_EQ(ts.size, 3);
        EXPECT_EQ(ts.horiz, 2);
        EXPECT_EQ(ts.vert, 0);
        if (c.still_waiting >= 0) {
            ASSERT_NE(key_ready(), 0);
            EXPECT_EQ(key_wait(), c.still_waiting);
        }
        EXPECT_EQ(key_ready(), 0);
    }
    script_load({});
}

picture shot(const program_run& run, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "/%04d.png", number);
    picture p;
    EXPECT_TRUE(read_png(run.shots_dir + name, p)) << run.shots_dir + name;
    return p;
}

bool said(const program_run& run, const std::string& voice) {
    for (auto& line : trace_lines(run, "voice "))
        if (line.compare(6, voice.size() + 1, voice + " ") == 0) return true;
    return false;
}

struct refusal_case {
    const char* adapter;
    const char* answer;  // key script after Esc
    uint32_t box;        // the dialog's colour at the centre of its top edge
    int cx, cy;
};

TEST(ExitDialog, ARefusalPutsTheScreenBackExactly) {
    const refusal_case cases[] = {
        {"vga", "N", 0xAA0000, 319, 174},
        {"cga", "n", 0x000000, 319, 99},
        {"herc", "<Up>", 0x000000, 359, 173},  // an extended key refuses by its first code
        {"vga", "<Space>", 0xAA0000, 319, 174},
        {"egamono", "N", 0x000000, 319, 174},  // a red box would be white on white there
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.adapter) + " " + c.answer);
        program_run run =
            run_program({.keys = std::string("<Esc>") + c.answer, .extra = {"--adapter", c.adapter}, .shots = true});
        EXPECT_EQ(run.exit_status, 3);
        EXPECT_FALSE(said(run, "seeya.voc"));
        picture menu = shot(run, 1), dialog = shot(run, 2), after = shot(run, 3);
        EXPECT_NE(compare_pictures(menu, dialog), "");
        EXPECT_EQ(dialog.at(c.cx, c.cy - 14), c.box);
        EXPECT_EQ(dialog.at(c.cx, c.cy - 13), 0xFFFFFFu);  // the white line inside the box
        EXPECT_EQ(compare_pictures(menu, after), "");
    }
}

TEST(ExitDialog, YesSaysGoodbyeAndEnds) {
    for (const char* answer : {"y", "Y"}) {
        SCOPED_TRACE(answer);
        program_run run = run_program({.keys = std::string("<Esc>") + answer});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_TRUE(trace_lines(run, "end-of-script").empty());
        auto voices = trace_lines(run, "voice ");
        ASSERT_FALSE(voices.empty());
        EXPECT_EQ(voices.back().substr(0, 16), "voice seeya.voc ");
        EXPECT_FALSE(said(run, "THANKYOU.voc"));  // the Esc entry is shown pressed silently
    }
}

TEST(ExitDialog, CtrlYShowsTheResetHintThenKeepsTheMenu) {
    program_run run = run_program({.keys = "<Esc><C-y>x", .shots = true});
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_FALSE(said(run, "seeya.voc"));
    picture menu = shot(run, 1), hint = shot(run, 3), after = shot(run, 4);

    // The box shows the hint alone, white on red, centred: drawn the same way here.
    open_screen(3, 1);
    gfx_set_fill(1, 4);
    gfx_bar(319 - 136, 174 - 12, 319 + 136, 174 + 7);
    gfx_set_color(15);
    gfx_set_text_justify(1, 1);
    gfx_text_xy(319, 174, "Press Ctrl & R to RESET KEYBOARD");
    picture expected = picture_now();
    for (int y = 174 - 12; y <= 174 + 7; ++y)
        for (int x = 319 - 136; x <= 319 + 136; ++x)
            ASSERT_EQ(hint.at(x, y), expected.at(x, y)) << "at (" << x << ", " << y << ")";

    EXPECT_EQ(compare_pictures(menu, after), "");
}

}  // namespace
