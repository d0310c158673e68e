// The one emulated clock that paces the program. Drawing work and delays
// charge it; whenever it runs ahead of real time the backend presents the
// picture and sleeps (in a window) or the virtual clock simply moves (headless).
#pragma once

double clock_now_ms();  // emulated time since start
// Lets ms pass as delay_ms does: sleeping with window events pumped (keys
// queued), or, headless, a jump of the virtual clock during which script
// items that fall due arrive.
void clock_wait(double ms);
bool platform_headless();

// For the backends and the console: moves the clock forward to t (never back).
void clock_advance_to(double t);
// Charges drawing or polling work of ms (already scaled by --speed).
void clock_charge(double ms);
// Charges one key poll.
void clock_charge_poll();
// Puts the drawing costs in force (the work hook) at speed x.
void clock_start_pacing(double speed);
// Drawing cost in ms of one call of a kind (surface_work_kind) that wrote
// the given pixels, at speed 1.
double drawing_cost_ms(int kind, int pixels);
