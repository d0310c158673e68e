// The key script against a program that never gives it the usual chance: an
// untimed item still arrives in bounded virtual time, and a run that takes
// no key for an hour ends as a used-up script does.
#include <gtest/gtest.h>

#include "platform/input/key_queue.h"
#include "platform/input/key_script.h"
#include "platform/input/script_player.h"
#include "platform/run/clock.h"
#include "support/platform_probe.h"

namespace {

std::vector<script_item> keys(const char* text) {
    std::vector<script_item> items;
    std::string why;
    EXPECT_TRUE(parse_key_script(text, &items, &why)) << why;
    return items;
}

// As the keyboard banger on a fast adapter: under the patience time of
// drawing and polling, then a voice or a pause, over and over. Times are
// counted from the clock's now, where the script was loaded (other tests in
// this process have moved the clock on).
double run_like_the_banger(double until) {
    const double start = clock_now_ms();
    for (double t = 0; t < until; t += 10) {
        script_after_work(start + t);
        if (!key_queue_empty()) return t;
        if (static_cast<long>(t) % 400 == 390) script_busy(start + t);
    }
    return -1;
}

TEST(ScriptPlayer, AnUntimedItemArrivesWhateverTheProgramDoes) {
    key_queue_clear();
    script_load(keys("k"));
    const double arrived = run_like_the_banger(3 * SCRIPT_LATEST_MS);
    EXPECT_GE(arrived, SCRIPT_LATEST_MS - 10) << "the patience rule alone never delivers here";
    EXPECT_LE(arrived, SCRIPT_LATEST_MS + 10);
    key_queue_clear();
}

TEST(ScriptPlayerDeathTest, ARunThatTakesNoKeyForAnHourEndsAsAUsedUpScript) {
    EXPECT_EXIT(
        {
            key_queue_clear();
            // The script's key arrives, but the program never takes it.
            script_load(keys("<after 1000>k <after 99999999>j"));
            for (double t = 0; t < 2 * SCRIPT_STALL_MS; t += 1000) script_run_due(t);
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "");
}

// A script that waits long on purpose is no hang: its key ends the wait.
TEST(ScriptPlayer, ALongTimedWaitIsNoHang) {
    key_queue_clear();
    script_load(keys("<after 5000000>k"));
    script_run_due(clock_now_ms() + 5000000);
    queued_key k{};
    EXPECT_TRUE(key_queue_pop(&k));
    EXPECT_EQ(k.code, 'k');
}

}  // namespace
