// The number song counts along with its chart: a number every other beat at
// a counting song's tempo, its vowel on the beat, the balloon (or on the
// plain layout the number) lit while it is said, a light tick under the voice
// on every beat. The song is made whole first and played as one sound; the
// chart follows it on the clock. A child who presses a key wants to go: the
// song gives way to a key at once.
#include <vector>

#include "activities/number_song.h"
#include "activities/number_song_mix.h"
#include "platform/audio/audio.h"
#include "platform/console/console.h"
#include "platform/run/trace.h"
#include "platform/surface/gfx.h"
#include "speech/voice_words.h"
#include "state/program_state.h"

namespace {

const char* const count_voices[song_count] = {
    voices::number_1,  voices::number_2,  voices::number_3,  voices::number_4,  voices::number_5,
    voices::number_6,  voices::number_7,  voices::number_8,  voices::number_9,  voices::number_10,
    voices::number_11, voices::number_12, voices::number_13, voices::number_14, voices::number_15,
    voices::number_16, voices::number_17, voices::number_18, voices::number_19, voices::number_20,
};

// Made at the output's own rate; a run with no device takes any.
constexpr double headless_rate = 22050;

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

// The song playing: which number is lit, and what comes next on the clock.
struct song_state {
    const song_number (*numbers)[song_count] = nullptr;
    const std::vector<song_word>* words = nullptr;
    const song_sound* sound = nullptr;
    long start_ms = 0;  // the clock's time at the song's start
    int next = 0;       // the next word to come
    int lit = -1;       // the word lit now; -1: none
    std::vector<uint8_t> under;
};

song_state playing;

void put_back() {
    if (playing.lit < 0) return;
    const area a = area_of((*playing.numbers)[playing.lit]);
    gfx_put_image(a.left, a.top, playing.under.data(), 0);
    playing.lit = -1;
}

// A word that cannot be heard says so at its place, as any voice would.
void report_unheard(const song_word& w) {
    if (w.loaded == voice_load_result::missing) {
        console_printf("Can not open %s file.\n", w.name.c_str());
        trace_event("voice %s missing", w.name.c_str());
    } else if (w.loaded == voice_load_result::rejected) {
        trace_event("voice %s rejected", w.name.c_str());
    }
}

// Brings the chart to where the song stands on the clock; true when a key
// is waiting, which ends the song.
bool keep_up_with_song() {
    const double now = static_cast<double>(timer_ms() - playing.start_ms);
    const song_sound& sound = *playing.sound;
    if (playing.lit >= 0 && now >= sound.to_ms[static_cast<size_t>(playing.lit)]) put_back();
    while (playing.next < song_count && now >= sound.from_ms[static_cast<size_t>(playing.next)]) {
        const auto i = static_cast<size_t>(playing.next++);
        const song_word& w = (*playing.words)[i];
        if (w.loaded != voice_load_result::loaded) {
            report_unheard(w);
            continue;
        }
        put_back();
        trace_event("voice %s played", w.name.c_str());
        if (!w.times.sounds) continue;
        const area a = area_of((*playing.numbers)[i]);
        playing.under.resize(gfx_image_size(a.left, a.top, a.right, a.bottom));
        gfx_get_image(a.left, a.top, a.right, a.bottom, playing.under.data());
        light((*playing.numbers)[i], a);
        playing.lit = static_cast<int>(i);
    }
    return key_ready() != 0;
}

}  // namespace

void count_song_numbers(const song_number (&numbers)[song_count]) {
    const double rate = audio_output_rate() > 0 ? audio_output_rate() : headless_rate;
    std::vector<song_word> words;
    std::vector<song_word_times> times;
    for (const char* name : count_voices) {
        words.push_back(load_song_word(name, rate));
        times.push_back(words.back().times);
    }
    if (!audio_available()) {
        // No sound: the counting takes no time, and a missing file is
        // still named.
        for (const song_word& w : words) {
            if (w.loaded == voice_load_result::loaded)
                trace_event("voice %s silent", w.name.c_str());
            else
                report_unheard(w);
        }
        return;
    }
    const song_plan plan = plan_song(times);
    const song_sound sound = mix_song(words, plan, rate);
    if (key_ready()) return;

    playing = song_state{};
    playing.numbers = &numbers;
    playing.words = &words;
    playing.sound = &sound;
    playing.start_ms = timer_ms();
    // Handed over whole, as a short voice is: a sound fed in pieces could
    // fall behind the device and open gaps that shift the words off the beat.
    const bool cut =
        audio_play_until(sound.samples.data(), sound.samples.size(), 1, static_cast<int>(rate), keep_up_with_song);
    if (cut && playing.lit >= 0) trace_event("voice %s cut", words[static_cast<size_t>(playing.lit)].name.c_str());
    if (!cut) keep_up_with_song();  // the words that had nothing to hear, at the end
    put_back();
    playing = song_state{};
}
