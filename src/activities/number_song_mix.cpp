#include "activities/number_song_mix.h"

#include <algorithm>
#include <cmath>

#include "platform/run/options.h"
#include "speech/voc.h"
#include "speech/vowel_onset.h"

namespace {

// Quieter than this under the word's loudest 10 ms is no part of its sound
// (a recording's room, the tail of a fade).
constexpr double sound_floor_db = 35;
constexpr double fade_in_ms = 5, fade_out_ms = 10;  // where a word's sound is cut from its file
constexpr double tail_ms = 100;                     // after the last sound, before the song ends

// The first and last 10 ms that sound, in ms; false when none does.
bool sounding_part(const std::vector<float>& s, double rate, double& from_ms, double& to_ms) {
    const auto window = std::max<size_t>(1, static_cast<size_t>(rate / 100));
    std::vector<double> level;
    for (size_t at = 0; at < s.size(); at += window) {
        double sum = 0;
        const size_t end = std::min(s.size(), at + window);
        for (size_t i = at; i < end; ++i) sum += static_cast<double>(s[i]) * s[i];
        level.push_back(sum / static_cast<double>(end - at));
    }
    const double loudest = level.empty() ? 0 : *std::max_element(level.begin(), level.end());
    if (loudest <= 0) return false;
    const double floor = loudest * std::pow(10.0, -sound_floor_db / 10);
    size_t first = 0, last = level.size() - 1;
    while (level[first] < floor) ++first;
    while (level[last] < floor) --last;
    from_ms = static_cast<double>(first * window) * 1000 / rate;
    to_ms = std::min(static_cast<double>((last + 1) * window), static_cast<double>(s.size())) * 1000 / rate;
    return true;
}

}  // namespace

song_word song_word_from_file(const std::vector<uint8_t>& bytes, double rate) {
    song_word w;
    w.loaded = voice_load_result::loaded;
    voc_stream stream(bytes.data(), bytes.size(), rate, nullptr, true);
    std::vector<int16_t> samples;
    while (stream.read(samples, 1 << 14)) {
    }
    const int channels = std::max(1, stream.channels());
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    w.samples.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        w.samples[f] = sum / static_cast<float>(channels) / 32768.0f;
    }
    song_word_times& t = w.times;
    t.sounds = stream.rate() > 0 && sounding_part(w.samples, rate, t.sound_from_ms, t.sound_to_ms);
    if (t.sounds) {
        t.vowel_ms = vowel_onset_ms(samples, channels, rate);
        t.vowel_ms = std::clamp(t.vowel_ms, t.sound_from_ms, t.sound_to_ms);
    }
    return w;
}

song_word load_song_word(const char* name, double rate) {
    std::vector<uint8_t> bytes;
    const voice_load_result loaded = voice_load(name, voice_search_dirs(options().voice_pack), bytes);
    song_word w = loaded == voice_load_result::loaded ? song_word_from_file(bytes, rate) : song_word{};
    w.name = name;
    w.loaded = loaded;
    return w;
}

song_sound mix_song(const std::vector<song_word>& words, const song_plan& plan, double rate) {
    song_sound song;
    song.rate = rate;
    auto frame_of = [&](double ms) { return static_cast<long>(std::lround(ms * rate / 1000)); };

    // The tick's level follows the voice's, whoever's voice it is.
    std::vector<double> levels;
    for (const song_word& w : words)
        if (w.times.sounds) levels.push_back(song_level(w.samples.data(), w.samples.size(), rate));
    double voice_level = 0.1;  // the shipped voices' when no word sounds
    if (!levels.empty()) {
        std::nth_element(levels.begin(), levels.begin() + static_cast<long>(levels.size() / 2), levels.end());
        voice_level = levels[levels.size() / 2];
    }
    song.tick_gain = voice_level * std::pow(10.0, -tick_under_voice_db / 20);

    double end_ms = plan.beat_ms(plan.beats);
    for (size_t i = 0; i < words.size(); ++i) {
        const song_word_times& t = words[i].times;
        const double start_ms = plan.beat_ms(plan.beat[i]) - t.vowel_ms;  // where the file's start falls
        song.from_ms.push_back(t.sounds ? start_ms + t.sound_from_ms : plan.beat_ms(plan.beat[i]));
        song.to_ms.push_back(t.sounds ? start_ms + t.sound_to_ms : song.from_ms.back());
        if (t.sounds) end_ms = std::max(end_ms, song.to_ms.back());
    }
    std::vector<float> mix(static_cast<size_t>(frame_of(end_ms + tail_ms)), 0.0f);
    auto add = [&](long at, const float* s, size_t n, double gain) {
        for (size_t i = 0; i < n; ++i)
            if (at + static_cast<long>(i) >= 0 && at + static_cast<long>(i) < static_cast<long>(mix.size()))
                mix[static_cast<size_t>(at) + i] += static_cast<float>(s[i] * gain);
    };

    const std::vector<float> on_tick = song_tick(rate, true), off_tick = song_tick(rate, false);
    for (int b = 0; b < plan.beats; ++b) {
        const std::vector<float>& tick = b % beats_a_number == 0 ? on_tick : off_tick;
        add(frame_of(plan.beat_ms(b)), tick.data(), tick.size(), song.tick_gain);
    }
    for (size_t i = 0; i < words.size(); ++i) {
        const song_word& w = words[i];
        if (!w.times.sounds) continue;
        // Only the part that sounds, faded in and out where it is cut, so a
        // recording's room does not lie under its neighbours.
        const auto from = static_cast<size_t>(frame_of(w.times.sound_from_ms));
        const size_t to = std::min(w.samples.size(), static_cast<size_t>(frame_of(w.times.sound_to_ms)));
        std::vector<float> part(w.samples.begin() + static_cast<long>(from), w.samples.begin() + static_cast<long>(to));
        const auto in = std::min(part.size() / 2, static_cast<size_t>(fade_in_ms * rate / 1000));
        const auto out = std::min(part.size() / 2, static_cast<size_t>(fade_out_ms * rate / 1000));
        for (size_t k = 0; k < in && from > 0; ++k) part[k] *= static_cast<float>(k) / static_cast<float>(in);
        for (size_t k = 0; k < out && to < w.samples.size(); ++k)
            part[part.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(out);
        add(frame_of(song.from_ms[i]), part.data(), part.size(), 1.0);
    }
    song.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        song.samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * 32768.0f, -32768.0f, 32767.0f)));
    return song;
}
