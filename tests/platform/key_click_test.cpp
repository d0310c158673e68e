// One wait for a key or a click: keys read exactly as key_wait reads them,
// and the pointer that shows once the mouse moves and hides at the next key.
#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/key_click.h"
#include "platform/input/key_queue.h"
#include "platform/input/pointer.h"
#include "platform/input/script_player.h"
#include "support/platform_probe.h"

namespace {

struct KeyOrClick : ::testing::Test {
    void SetUp() override {
        pointer_button(POINTER_LEFT, false);
        pointer_reset();
        key_queue_clear();
        flush_keys();
        script_load({});
    }
    void TearDown() override {
        click_listen(false);
        pointer_reset();
        key_queue_clear();
        flush_keys();
    }
    static void click_at(int x, int y) {
        pointer_move(x, y);
        pointer_button(POINTER_LEFT, true);
        pointer_button(POINTER_LEFT, false);
    }
};

TEST_F(KeyOrClick, KeysComeAsKeyWaitGivesThemAndAClickWithItsPlace) {
    ASSERT_TRUE(click_listen(true));
    key_queue_push('7');
    key_queue_push(0, 72);
    key_or_click got = key_or_click_read();
    EXPECT_FALSE(got.click);
    EXPECT_EQ(got.key, '7');
    got = key_or_click_read();
    EXPECT_EQ(got.key, 0);
    // The scan code is left for the next read, as key_wait leaves it.
    got = key_or_click_read();
    EXPECT_FALSE(got.click);
    EXPECT_EQ(got.key, 72);

    click_at(120, 61);
    key_queue_push('a');  // typed after the click: it waits behind it
    got = key_or_click_read();
    EXPECT_TRUE(got.click);
    EXPECT_EQ(got.x, 120);
    EXPECT_EQ(got.y, 61);
    EXPECT_EQ(key_or_click_read().key, 'a');
    EXPECT_TRUE(key_queue_empty());
}

TEST_F(KeyOrClick, NotListeningAClickQueuesNothing) {
    click_at(120, 61);
    EXPECT_TRUE(key_queue_empty());
    EXPECT_EQ(key_ready(), 0);
}

TEST_F(KeyOrClick, PointerShowsOnceTheMouseMovesAndHidesAtTheNextKey) {
    ASSERT_TRUE(click_listen(true, true));
    EXPECT_FALSE(pointer_visible());
    pointer_move(300, 100);
    EXPECT_TRUE(pointer_visible());
    pointer_move(310, 100);
    key_queue_push('x');
    EXPECT_EQ(key_or_click_read().key, 'x');
    EXPECT_FALSE(pointer_visible());

    pointer_move(320, 100);
    EXPECT_TRUE(pointer_visible());
    click_at(330, 100);
    EXPECT_TRUE(key_or_click_read().click);
    EXPECT_TRUE(pointer_visible());  // still in use
    click_listen(false);
    EXPECT_FALSE(pointer_visible());
    pointer_move(340, 100);
    EXPECT_FALSE(pointer_visible());
}

TEST_F(KeyOrClick, WithoutShowOnMoveThePointerIsLeftAlone) {
    ASSERT_TRUE(click_listen(true));
    pointer_move(300, 100);
    EXPECT_FALSE(pointer_visible());
    pointer_show();
    key_queue_push('x');
    key_or_click_read();
    EXPECT_TRUE(pointer_visible());
}

}  // namespace
