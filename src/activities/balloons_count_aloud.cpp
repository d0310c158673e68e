// Counting the big balloons aloud, writing a number on each.
#include "activities/balloons.h"

#include "platform/console/console.h"
#include "platform/surface/gfx.h"
#include "screen/draw_helpers.h"
#include "speech/voice.h"
#include "state/program_state.h"

void count_balloons_aloud() {
    int16_t colour = static_cast<int16_t>(random_upto(2) + 14);
    const bool cga = state.graph_driver == GFX_CGA;
    // On the two-colour screens the numbers are cut out of the balloons.
    if (cga || state.graph_driver == GFX_HERC) colour = 0;
    gfx_set_color(colour);
    gfx_set_text_justify(1, 1);
    gfx_set_text_style(0, 0, cga ? 3 : 5);
    for (int16_t k = 1; k <= 9; ++k) {
        if (static_cast<signed char>(balloon_count) < '0' + k) break;
        const balloon_place& place = balloon_places[k - 1];
        const char digit[2] = {static_cast<char>('0' + k), 0};
        const char voice[6] = {digit[0], '.', 'v', 'o', 'c', 0};
        gfx_text_xy(static_cast<int16_t>(state.x_shift + place.x + 2), static_cast<int16_t>(place.y + 3), digit);
        delay_ms(k == 8 ? 500 : 400);
        if (voice_is_on()) play_voice(voice);
    }
}
