// A key script that once ran virtual time up for ever: in the keyboard
// banger on the adapters whose drawing is quick, the program never drew for
// the whole patience time, so the script's next key never came.
#include <gtest/gtest.h>

#include "support/run_program.h"

namespace {

TEST(HangScript, TheBangerTakesEveryKeyAndTheRunEndsOnEveryAdapter) {
    const std::string keys = read_file(VOX_SOURCE_DIR "/tests/fuzz/regressions/keys/headless_hang.keys");
    ASSERT_FALSE(keys.empty());
    for (const char* adapter : {"cga", "mcga", "ega64:0", "ega:0", "cga:0", "cga:2"}) {
        const program_run run = run_program({keys, {"--adapter", adapter}});
        EXPECT_EQ(run.exit_status, 3) << adapter;
        ASSERT_FALSE(run.trace.empty()) << adapter;
        EXPECT_EQ(trace_lines(run, "key ").size(), 4u) << adapter;
        EXPECT_EQ(trace_lines(run, "end-of-script").size(), 1u) << adapter;
    }
}

}  // namespace
