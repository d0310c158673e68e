// The one emulated clock that paces the program. Drawing work and delays
// charge it; whenever it runs ahead of real time the backend presents the
// picture and sleeps (in a window) or the virtual clock simply moves (headless).
#pragma once

double clock_now_ms();          // emulated time since start
// Lets ms pass as delay_ms does: sleeping with window events pumped (keys
// queued), or, headless, a jump of the virtual clock during which script
// items that fall due arrive.
void clock_wait(double ms);
bool platform_headless();
