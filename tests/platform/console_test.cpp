// Console services over the headless backend: the type-ahead buffer, key
// reads, delays, a script's timing, typed lines and the random generator.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/console/console.h"
#include "platform/input/key_queue.h"
#include "platform/input/key_script.h"
#include "platform/input/script_player.h"
#include "platform/run/clock.h"
#include "platform/run/options.h"
#include "platform/run/trace.h"
#include "platform/surface/gfx.h"
#include "platform/surface/surface.h"
#include "support/platform_probe.h"

namespace {

struct ConsoleTest : ::testing::Test {
    void SetUp() override {
        key_queue_clear();
        flush_keys();  // also drops a scan code left pending
        script_load({});
    }
    void TearDown() override {
        key_queue_clear();
        flush_keys();
        set_options(run_options{});
    }
    static void script(const std::string& text) {
        std::vector<script_item> items;
        std::string error;
        ASSERT_TRUE(parse_key_script(text, &items, &error)) << error;
        script_load(items);
    }
};

TEST_F(ConsoleTest, ExtendedKeyComesAsZeroThenScanCodeAndTakesOneSlot) {
    for (int i = 0; i < KEY_QUEUE_SIZE - 1; ++i) ASSERT_TRUE(key_queue_push('a'));
    ASSERT_TRUE(key_queue_push(0, 72));
    EXPECT_FALSE(key_queue_push('b'));  // the sixteenth key is lost, as on the PC
    EXPECT_EQ(key_queue_count(), KEY_QUEUE_SIZE);
    for (int i = 0; i < KEY_QUEUE_SIZE - 1; ++i) ASSERT_EQ(key_wait(), 'a');
    EXPECT_EQ(key_wait(), 0);
    EXPECT_NE(key_ready(), 0);  // the scan code is still waiting
    EXPECT_EQ(key_wait(), 72);
    EXPECT_EQ(key_ready(), 0);
}

TEST_F(ConsoleTest, FlushDropsEverythingIncludingAPendingScanCode) {
    flush_keys();  // nothing waiting: returns at once
    key_queue_push(0, 59);
    key_queue_push('x');
    EXPECT_EQ(key_wait(), 0);
    flush_keys();
    EXPECT_EQ(key_ready(), 0);
    EXPECT_TRUE(key_queue_empty());
}

TEST_F(ConsoleTest, KeyReadyNeverWaitsAndDelaysLetTimePass) {
    double before = clock_now_ms();
    EXPECT_EQ(key_ready(), 0);
    EXPECT_LT(clock_now_ms() - before, 1.0);
    delay_ms(1500);
    EXPECT_NEAR(clock_now_ms() - before, 1500, 1.0);
    delay_ms(0);
    delay_ms(-20);
    EXPECT_NEAR(clock_now_ms() - before, 1500, 1.0);
}

TEST_F(ConsoleTest, TimedItemArrivesDuringADelayAndStaysQueued) {
    script("<after 300>k");
    double start = clock_now_ms();
    delay_ms(200);
    EXPECT_EQ(key_ready(), 0);
    delay_ms(500);
    EXPECT_NEAR(clock_now_ms() - start, 700, 1.0);
    ASSERT_NE(key_ready(), 0);
    EXPECT_EQ(key_wait(), 'k');
}

TEST_F(ConsoleTest, BlockingReadTakesTheNextItemAtOnceOrWhenItIsDue) {
    script("a<after 700>b");
    double start = clock_now_ms();
    EXPECT_EQ(key_wait(), 'a');
    EXPECT_LT(clock_now_ms() - start, 1.0);
    EXPECT_EQ(key_wait(), 'b');
    EXPECT_NEAR(clock_now_ms() - start, 700, 1.0);
}

TEST_F(ConsoleTest, PatientItemArrivesAfterHalfASecondOfPollingButNotDuringDelays) {
    script("p");
    delay_ms(2000);  // a delay is not the patient wait
    EXPECT_EQ(key_ready(), 0);
    double start = clock_now_ms();
    int polls = 0;
    while (!key_ready() && polls < 1000000) ++polls;
    double waited = clock_now_ms() - start;
    EXPECT_GE(waited, 500 - 1.0);
    EXPECT_LT(waited, 510);
    EXPECT_EQ(key_wait(), 'p');
}

TEST_F(ConsoleTest, TypedLineEditsEchoesAndRefusesBeyondCapacity) {
    ASSERT_EQ(gfx_open(GFX_EGA, 1, ""), 0);
    script("12x<Backspace>345<Left>6<Enter>");
    set_text_cursor(1, 1);
    char buf[5];
    std::memset(buf, '#', sizeof buf);
    read_text_line(buf, sizeof buf);
    EXPECT_STREQ(buf, "1234");  // "5" and "6" refused: four characters and the NUL
    // The echo stands on the first text row (8 x 14 cells on 350 lines): four
    // cells drawn, the fifth (where the refused "5" would have gone) untouched.
    auto cell_lit = [](int col) {
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x)
                if (surface_pixel(col * 8 + x, y) != 0) return true;
        return false;
    };
    for (int col = 0; col < 4; ++col) EXPECT_TRUE(cell_lit(col)) << col;
    EXPECT_FALSE(cell_lit(4));
    gfx_close();
}

TEST_F(ConsoleTest, EscTakesBackTheWholeLineAndExtendedKeysEditNothing) {
    script("98<Esc>7<Left><F1>6<Enter>");
    char buf[8];
    read_text_line(buf, sizeof buf);
    EXPECT_STREQ(buf, "76");
}

TEST_F(ConsoleTest, TypedLineOfCapacityOneHoldsOnlyTheNul) {
    script("abc<Enter>");
    char buf[1] = {'#'};
    read_text_line(buf, 1);
    EXPECT_EQ(buf[0], '\0');
}

TEST_F(ConsoleTest, TonesAndMessagesAreTracedOneLineACall) {
    std::string path = testing::TempDir() + "console_trace.txt";
    ASSERT_TRUE(trace_open(path));
    tone_on(440);
    tone_on(18);  // too low for the speaker: nothing changes
    tone_off();
    console_printf("Can not open %s file.\n", "a\\b.voc");
    trace_close();
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(' ') + 1));
    std::vector<std::string> expected = {"tone 440", "tone off", "stdout Can not open a\\\\b.voc file.\\n"};
    EXPECT_EQ(lines, expected);
}

TEST_F(ConsoleTest, RandomFollowsTheClassicGeneratorAfterTheDraws) {
    run_options o;
    o.have_seed = true;
    o.seed = 1;
    o.draws = {32767, 0};
    set_options(o);
    seed_random();
    EXPECT_EQ(random15(), 32767);
    EXPECT_EQ(random15(), 0);
    // state = state * 22695477 + 1, result bits 16 to 30, from seed 1
    const int expected[] = {346, 130, 10982, 1090, 11656};
    for (int e : expected) EXPECT_EQ(random15(), e);
}

}  // namespace
