// The walk must be exact 16-bit unsigned arithmetic: a signed shift, a signed
// division or a missed wrap moves the kaleidoscope's points somewhere else.
#include <gtest/gtest.h>

#include "rewards/rewards.h"

namespace {

struct walk_case {
    int16_t pattern;
    uint16_t u, v;  // before
    uint16_t want_u, want_v;
};

// Worked by hand; the comments show the wrap or the operation each one catches.
const walk_case walk_cases[] = {
    {0, 1000, 400, 1200, 65336},                                   // v = 400 - 600 wraps below zero
    {0, 65000, 2000, 464, 1768},                                   // u = 66000 wraps above 65535
    {0, 0, 40000, 20000, 30000},                                   // v >> 1 of a value above 32767 is logical
    {1, 1000, 400, 800, 600},        {1, 100, 400, 65436, 16759},  // u wraps, then u >> 2 is a logical shift of 65436
    {2, 300, 500, 65336, 33168},                                   // u = -200 wraps; v uses the new u
    {2, 40000, 60000, 45536, 17232},                               // both wrap
    {3, 1000, 300, 400, 433},                                      // 400 / 3 truncates
    {3, 100, 200, 65236, 21945},                                   // unsigned division of the wrapped u
    {3, 0, 40000, 51072, 57024},                                   // 2v overflows 16 bits
    {4, 1000, 300, 400, 1100},       {4, 100, 200, 65236, 65136},  // 2u of the new u wraps
    {5, 1234, 5678, 1234, 5678},                                   // stands still
};

TEST(PatternStep, MovesByTheTableWithSixteenBitWrap) {
    for (const walk_case& c : walk_cases) {
        uint16_t u = c.u, v = c.v;
        pattern_step(c.pattern, u, v);
        EXPECT_EQ(u, c.want_u) << "pattern " << c.pattern << " from " << c.u << "," << c.v;
        EXPECT_EQ(v, c.want_v) << "pattern " << c.pattern << " from " << c.u << "," << c.v;
    }
}

}  // namespace
