// Playing one voice file by name, to its end, before the program goes on.
#include "speech/voice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/console/console.h"
#include "platform/run/options.h"
#include "platform/run/trace.h"
#include "speech/voc.h"
#include "speech/voice_file.h"
#include "speech/voice_language.h"
#include "speech/vowel_onset.h"

namespace {

char voice_name[16];  // names are at most 15 characters; a longer one is cut
constexpr double whole_voice_seconds = 10;

}  // namespace

void detect_sound_board() {
    // One text for both failures: no output found, or one found that would not open.
    if (!audio_open()) console_printf("No sound board detected");
}

namespace {

bool key_is_waiting() { return key_ready() != 0; }

// Plays the file; stop, when given, may cut it off (true then).
bool play(const char* name, bool (*stop)()) {
    std::snprintf(voice_name, sizeof voice_name, "%s", name ? name : "");
    std::vector<uint8_t> bytes;
    const std::vector<std::string> dirs = voice_search_dirs(options().voice_pack);
    note_english_stand_in(voice_name, dirs);
    switch (voice_load(voice_name, dirs, bytes)) {
    case voice_load_result::missing:
        console_printf("Can not open %s file.\n", voice_name);
        trace_event("voice %s missing", voice_name);
        return false;
    case voice_load_result::rejected: trace_event("voice %s rejected", voice_name); return false;
    case voice_load_result::loaded: break;
    }
    if (!audio_available()) {
        trace_event("voice %s silent", voice_name);
        return false;
    }
    // Made at no more than the rate the output plays, so that what a file
    // costs follows what is heard. A voice of a few seconds is made whole and
    // handed over at once, for the output to convert; a longer one is made at
    // the output's rate (SDL slips where pieces meet when it converts) and
    // starts while the rest is made.
    const int output_rate = audio_output_rate();
    voc_stream stream(bytes.data(), bytes.size(), output_rate > 0 ? output_rate : voc_rate_ceiling);
    std::vector<int16_t> samples;
    const auto whole_frames = static_cast<size_t>(whole_voice_seconds * stream.rate());
    const bool longer = stream.read(samples, whole_frames + 1) && samples.size() > whole_frames * stream.channels();
    if (stop && stop()) return true;
    trace_event("voice %s played", voice_name);
    if (!longer) {
        if (samples.empty()) return false;
        const size_t frames = samples.size() / static_cast<size_t>(stream.channels());
        const int rate = static_cast<int>(std::lround(stream.rate()));
        if (!stop) {
            audio_play(samples.data(), frames, stream.channels(), rate);
            return false;
        }
        if (!audio_play_until(samples.data(), frames, stream.channels(), rate, stop)) return false;
        trace_event("voice %s cut", voice_name);
        return true;
    }
    // A long voice (only a parent's own recording, or a file that claims
    // long silence) is made while it plays; a key may cut it as any other.
    std::unique_ptr<voc_stream> at_output;
    int rate = static_cast<int>(std::lround(stream.rate()));
    if (output_rate > 0 && rate != output_rate) {
        rate = output_rate;
        samples.clear();
        at_output = std::make_unique<voc_stream>(bytes.data(), bytes.size(), output_rate, nullptr, true);
    }
    voc_stream& source = at_output ? *at_output : stream;
    const bool cut = audio_play_stream(
        source.channels(), rate,
        [&](std::vector<int16_t>& out, size_t frames) {
            if (!samples.empty()) {
                out.swap(samples);  // the part made already comes first
                samples = {};
                return true;
            }
            return source.read(out, frames);
        },
        stop);
    if (cut) trace_event("voice %s cut", voice_name);
    return cut;
}

}  // namespace

void play_voice(const char* name) { play(name, nullptr); }

bool play_voice_until_key(const char* name) { return play(name, key_is_waiting); }

int voice_vowel_onset_ms(const std::vector<uint8_t>& file) {
    const voc_sound sound = voc_decode(file.data(), file.size());
    return static_cast<int>(std::lround(vowel_onset_ms(sound.samples, sound.channels, sound.rate)));
}

int sound_shutdown() {
    audio_close();
    return 0;
}
