// The "WAY TO GO" burst: concentric rings drawn inward with a rising sweep on
// the speaker, then the praise said and written.
#include "language/language.h"
#include "rewards/rewards.h"

#include "platform/console/console.h"
#include "platform/surface/gfx.h"
#include "speech/voice.h"
#include "speech/voice_words.h"
#include "state/program_state.h"

void reward_way_to_go() {
    const bool voice = state.voice_on;
    // Relative to the caller's viewport, which clips the outer rings.
    const int16_t x = static_cast<int16_t>(state.max_x / 2);
    const int16_t y = static_cast<int16_t>(state.max_y / 2);

    for (int16_t n = 50; n >= 0; --n) {
        // 0 Hz for the first ring leaves the speaker quiet; then 100..5000 Hz.
        if (voice) tone_on(5000 - 100 * n);
        gfx_set_color(0);
        // The surface reduces n to the screen's colours, so the rings cycle.
        gfx_set_fill(1, n);
        gfx_fill_ellipse(x, y, static_cast<int16_t>(9 * n), static_cast<int16_t>(5 * n));
    }
    tone_off();

    delay_ms(800);
    if (voice) play_voice(voices::super);
    delay_ms(800);
    gfx_set_color(15);
    gfx_text_xy(x, y, tr("WAY TO GO"));
    if (voice) play_voice(voices::waytogo);
    delay_ms(2000);
    gfx_clear_viewport();
}
