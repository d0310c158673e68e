// The number song counts along with its chart: one number a beat, the
// balloon (or on the plain layout the number) lit while it is said. A child
// who presses a key wants to go: every wait here gives way to a key.
#include <vector>

#include "activities/number_song.h"
#include "platform/console/console.h"
#include "platform/surface/gfx.h"
#include "screen/program_state.h"
#include "speech/voice.h"
#include "speech/voice_words.h"

namespace {

const char* const count_voices[song_count] = {
    voices::number_1,  voices::number_2,  voices::number_3,  voices::number_4,  voices::number_5,
    voices::number_6,  voices::number_7,  voices::number_8,  voices::number_9,  voices::number_10,
    voices::number_11, voices::number_12, voices::number_13, voices::number_14, voices::number_15,
    voices::number_16, voices::number_17, voices::number_18, voices::number_19, voices::number_20,
};

// One number a beat: room for the longest of the words ("seventeen", 1.2 s
// in the shipped voice), steady enough to clap to. A longer word (a parent's
// own recording) starts the beat again from its end.
constexpr int beat_ms = 1300;

constexpr int16_t lit_balloon = 15;   // white: no balloon has it
constexpr int16_t lit_number = 4;     // red: no balloon has it either

struct area {
    int16_t left, top, right, bottom;
};

area area_of(const song_number& n) {
    if (n.in_balloon)
        return {static_cast<int16_t>(n.balloon_x - 34), static_cast<int16_t>(n.balloon_y - 31),
                static_cast<int16_t>(n.balloon_x + 34), static_cast<int16_t>(n.balloon_y + 31)};
    const int16_t cell = static_cast<int16_t>(8 * n.size);
    const int16_t chars = n.text[1] ? 2 : 1;
    return {static_cast<int16_t>(n.text_x - 4), static_cast<int16_t>(n.text_y - cell / 2 - 3),
            static_cast<int16_t>(n.text_x + chars * cell + 3), static_cast<int16_t>(n.text_y + cell / 2 + 2)};
}

void draw_number(const song_number& n, int16_t colour) {
    gfx_set_color(colour);
    gfx_set_text_style(0, 0, n.size);
    gfx_text_xy(n.text_x, n.text_y, n.text);
}

// A lit balloon turns white with its number in red; on the black-and-white
// screens, where every balloon is lit already, it turns dark with a bright rim
// and number. A lit plain number is shown in reverse: a box in its colour, the
// number cut out of it (dark numbers over the two-colour rays get a dark box, bright ones on
// black a bright box).
void light(const song_number& n, const area& a) {
    if (n.in_balloon) {
        const bool mono = state.graph_driver == GFX_HERC || state.graph_driver == GFX_EGAMONO;
        gfx_set_fill(1, mono ? 0 : lit_balloon);
        gfx_set_color(lit_balloon);
        gfx_fill_ellipse(n.balloon_x, n.balloon_y, 33, 30);
        draw_number(n, mono ? lit_balloon : lit_number);
    } else {
        gfx_set_fill(1, n.colour);
        gfx_bar(a.left, a.top, a.right, a.bottom);
        draw_number(n, n.colour == 0 ? 15 : 0);
    }
}

}  // namespace

void count_song_numbers(const song_number (&numbers)[song_count]) {
    std::vector<uint8_t> under;
    long beat_start = timer_ms();
    for (int i = 0; i < song_count; ++i) {
        if (key_ready()) return;
        const song_number& n = numbers[i];
        const area a = area_of(n);
        under.resize(gfx_image_size(a.left, a.top, a.right, a.bottom));
        gfx_get_image(a.left, a.top, a.right, a.bottom, under.data());
        light(n, a);
        const bool cut = play_voice_until_key(count_voices[i]);
        gfx_put_image(a.left, a.top, under.data(), 0);
        if (cut) return;
        const long now = timer_ms();
        beat_start += beat_ms;
        if (beat_start < now) beat_start = now;
        if (i + 1 < song_count && delay_or_key(static_cast<int>(beat_start - now))) return;
    }
}
