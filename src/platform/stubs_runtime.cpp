// Placeholder bodies until the console and backends land; replaced file by file.
#include "platform/console.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "platform/runtime.h"
#include "platform/trace.h"
// Returns at once instead of blocking, even though key_ready reports no key.
int key_wait() { return 27; }
int key_ready() { return 0; }
void flush_keys() {}
void delay_ms(int) {}
void tone_on(int) {}
void tone_off() {}
void seed_random() {}
int random15() { return 0; }
void set_text_cursor(int, int) {}
// Stores an empty string and ignores the length, so the buffer needs room for at least one byte.
void read_text_line(char* b, int) { b[0] = 0; }
void on_ctrl_break(int (*)()) {}
void reset_timer_tick() {}
void console_printf(const char*, ...) {}
void trace_event(const char*, ...) {}
bool trace_enabled() { return false; }
// Static, so the reference options() hands out stays valid after the call.
static run_options stub_options;
const run_options& options() { return stub_options; }
std::vector<std::string> voice_search_dirs() { return {"."}; }
int platform_start(int, char**) { return -1; }
void platform_finish() {}
// Time stands still at 0: a loop waiting for this clock to advance would never end.
double clock_now_ms() { return 0; }
void clock_wait(double) {}
bool platform_headless() { return true; }
