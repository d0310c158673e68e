// The number song counts along with its chart: a number every other beat at
// a counting song's tempo, the balloon (or on the plain layout the number)
// lit while it is said, a light tick under the voice on every beat. A child
// who presses a key wants to go: every wait here gives way to a key.
#include <utility>
#include <vector>

#include "activities/number_song.h"
#include "platform/audio/audio.h"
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

// The shipped voices: 100 beats a minute, as children's counting songs go,
// a number on every other beat with its vowel (what a child claps to) on the
// beat, and a tick on each beat, higher on the numbers' beats.
constexpr int song_beat_ms = 600;
constexpr int beats_a_number = 2;
constexpr int first_beat_ms = 300;  // after the chart is up: room for the first word's consonants
constexpr int tick_ms = 25;
constexpr int tick_hz = 1568, off_tick_hz = 1175;

// A parent's own recordings keep the beat they always had: one number every
// 1.3 s from the start of each file, room for the longest shipped word; a
// longer word starts the beat again from its end.
constexpr int own_beat_ms = 1300;

constexpr int16_t lit_balloon = 15;  // white: no balloon has it
constexpr int16_t lit_number = 4;    // red: no balloon has it either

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

namespace {

// Lights the number, says it and puts the balloon back; true when a key cut it.
bool say_lit(const song_number& n, const char* voice, std::vector<uint8_t>& under) {
    const area a = area_of(n);
    under.resize(gfx_image_size(a.left, a.top, a.right, a.bottom));
    gfx_get_image(a.left, a.top, a.right, a.bottom, under.data());
    light(n, a);
    const bool cut = play_voice_until_key(voice);
    gfx_put_image(a.left, a.top, under.data(), 0);
    return cut;
}

void count_own_recordings(const song_number (&numbers)[song_count]) {
    std::vector<uint8_t> under;
    long beat_start = timer_ms();
    for (int i = 0; i < song_count; ++i) {
        if (key_ready()) return;
        if (say_lit(numbers[i], count_voices[i], under)) return;
        const long now = timer_ms();
        beat_start += own_beat_ms;
        if (beat_start < now) beat_start = now;
        if (i + 1 < song_count && delay_or_key(static_cast<int>(beat_start - now))) return;
    }
}

// Waits until the clock reaches at_ms; true when a key came first.
bool wait_until_or_key(long at_ms) {
    const long now = timer_ms();
    return at_ms > now ? delay_or_key(static_cast<int>(at_ms - now)) : key_ready() != 0;
}

}  // namespace

void count_song_numbers(const song_number (&numbers)[song_count]) {
    int onsets[song_count];
    for (int i = 0; i < song_count; ++i) {
        if (!pack_voice_onset_ms(count_voices[i], onsets[i])) {
            count_own_recordings(numbers);
            return;
        }
    }
    const long first_beat = timer_ms() + first_beat_ms;
    const int number_ms = song_beat_ms * beats_a_number;
    std::vector<std::pair<double, int>> ticks;
    for (int beat = 0; beat < song_count * beats_a_number - 1; ++beat) {
        const double at = static_cast<double>(first_beat + static_cast<long>(beat) * song_beat_ms);
        ticks.emplace_back(at, beat % beats_a_number == 0 ? tick_hz : off_tick_hz);
        ticks.emplace_back(at + tick_ms, 0);
    }
    audio_queue_tones(ticks);
    std::vector<uint8_t> under;
    for (int i = 0; i < song_count; ++i) {
        // The word starts its vowel's onset before its beat; one that cannot
        // (the word before ran long) starts at once.
        if (wait_until_or_key(first_beat + static_cast<long>(i) * number_ms - onsets[i]) ||
            say_lit(numbers[i], count_voices[i], under)) {
            audio_clear_tones();
            return;
        }
    }
}
