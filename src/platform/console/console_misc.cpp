// Delays, the speaker, random numbers and the two machine settings.
#include <ctime>

#include "platform/audio/audio.h"
#include "platform/console/console.h"
#include "platform/console/key_reads.h"
#include "platform/run/clock.h"
#include "platform/run/options.h"
#include "platform/run/runtime.h"
#include "platform/run/trace.h"

namespace {

uint32_t rand_state = 1;
size_t draws_served = 0;
int (*break_handler)() = nullptr;

}  // namespace

void delay_ms(int ms) {
    if (ms > 0) clock_wait(ms);
}

long timer_ms() { return static_cast<long>(clock_now_ms()); }

void tone_on(int hz) {
    if (hz <= 18) return;  // the speaker's divisor would not fit: it stays as it was
    audio_set_tone(hz);
    trace_event("tone %d", hz);
}

void tone_off() {
    audio_set_tone(0);
    trace_event("tone off");
}

void seed_random() { rand_state = options().have_seed ? options().seed : static_cast<uint32_t>(std::time(nullptr)); }

int random15() {
    const std::vector<int>& draws = options().draws;
    if (draws_served < draws.size()) return draws[draws_served++];
    rand_state = rand_state * 22695477u + 1u;
    return static_cast<int>((rand_state >> 16) & 0x7FFF);
}

void on_ctrl_break(int (*handler)()) {
    break_handler = handler;
    the_run_hooks().ctrl_break_noticed = ctrl_break_noticed;
}

void ctrl_break_noticed() {
    if (break_handler != nullptr && break_handler() == 0) platform_quit(0);
}

// There is no PC timer to put back: the system's clock is never reprogrammed.
void reset_timer_tick() {}
