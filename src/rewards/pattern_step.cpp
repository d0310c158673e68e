// The random walk behind the kaleidoscopes: one step of the walking point.
// All of it is 16-bit unsigned: sums and doublings wrap modulo 65536, shifts
// are logical and the division truncates, so every pattern stays on screen
// scale after the >> 7 of its callers.
#include "rewards/rewards.h"

void pattern_step(int16_t walk_pattern, uint16_t& walk_u, uint16_t& walk_v) {
    // Each line works in int after promotion and wraps on the way back to
    // uint16_t; the new v is always computed from the new u.
    uint16_t u = walk_u;
    uint16_t v = walk_v;
    switch (walk_pattern) {
    case 0:
        u = static_cast<uint16_t>(u + (v >> 1));
        v = static_cast<uint16_t>(v - (u >> 1));
        break;
    case 1:
        u = static_cast<uint16_t>(u - (v >> 1));
        v = static_cast<uint16_t>(v + (u >> 2));
        break;
    case 2:
        u = static_cast<uint16_t>(u - v);
        v = static_cast<uint16_t>(v + (u >> 1));
        break;
    case 3:
        u = static_cast<uint16_t>(u - 2 * v);
        v = static_cast<uint16_t>(v + u / 3);
        break;
    case 4:
        u = static_cast<uint16_t>(u - 2 * v);
        v = static_cast<uint16_t>(v + 2 * u);
        break;
    default:
        // Pattern 5 (the rare draw) stands still: every step draws at the same points.
        return;
    }
    walk_u = u;
    walk_v = v;
}
