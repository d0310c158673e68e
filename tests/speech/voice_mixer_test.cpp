// What the audio output renders: the voice converted to the device's format,
// and the speaker's tone as a band-limited square wave mixed over it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio/audio_mixer.h"

namespace {

// Amplitude of the hz component of one channel (Goertzel over the range).
double amplitude_at(const std::vector<int16_t>& x, int channels, int channel, double hz, double rate, size_t from,
                    size_t to) {
    double re = 0, im = 0;
    for (size_t i = from; i < to; ++i) {
        const double phase = 2 * std::numbers::pi * hz * static_cast<double>(i) / rate;
        re += x[i * channels + channel] * std::cos(phase);
        im += x[i * channels + channel] * std::sin(phase);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(to - from) / 32768.0;
}

std::vector<int16_t> render(audio_mixer& m, size_t frames) {
    std::vector<int16_t> out(frames * m.channels);
    // In pieces the size of a device buffer, as the callback sees them.
    for (size_t done = 0; done < frames; done += 1024)
        mixer_render(m, out.data() + done * m.channels, std::min<size_t>(1024, frames - done));
    return out;
}

TEST(AudioMixer, ToneHasItsPitchAndNoFoldedBackHarmonics) {
    audio_mixer m;
    m.rate = 48000;
    m.channels = 1;
    m.tone_hz = 440;
    std::vector<int16_t> out = render(m, 48000);
    int crossings = 0;
    for (size_t i = 1000; i < 48000; ++i) crossings += (out[i - 1] < 0) != (out[i] < 0);
    EXPECT_NEAR(crossings, 2 * 440 * 47000 / 48000.0, 3);
    // A square wave's fundamental is 4 / pi of its height.
    EXPECT_NEAR(amplitude_at(out, 1, 0, 440, 48000, 0, 48000), tone_amplitude * 4 / std::numbers::pi, 0.01);

    // At 4,700 Hz the 7th harmonic (32,900 Hz) would fold back to 15,100 Hz;
    // a plain square wave has it at a seventh of the fundamental.
    m.tone_hz = 4700;
    out = render(m, 48000);
    const double fundamental = amplitude_at(out, 1, 0, 4700, 48000, 2000, 48000);
    const double folded = amplitude_at(out, 1, 0, 15100, 48000, 2000, 48000);
    EXPECT_GT(fundamental, 0.15);
    EXPECT_LT(folded, fundamental / 7 / 4) << "at least 12 dB below a plain square's";
}

TEST(AudioMixer, ToneFadesOutWhenStopped) {
    audio_mixer m;
    m.rate = 48000;
    m.channels = 2;
    m.tone_hz = 1000;
    render(m, 4800);
    m.tone_hz = 0;
    const std::vector<int16_t> out = render(m, 4800);
    const auto ramp = static_cast<size_t>(tone_ramp_ms * 48 + 2);
    int peak_during = 0;
    for (size_t i = 0; i < 20; ++i) peak_during = std::max(peak_during, std::abs(static_cast<int>(out[i * 2])));
    EXPECT_GT(peak_during, 0) << "it fades rather than cuts";
    for (size_t i = ramp * 2; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "sample " << i;
}

// A sweep as the rewards make it: the pitch changes between device buffers.
// A square restarted at each change, or started at full height, would click.
TEST(AudioMixer, ToneFadesInAndKeepsItsPhaseWhenThePitchChanges) {
    audio_mixer m;
    m.rate = 48000;
    m.channels = 1;
    std::vector<int16_t> out;
    for (int hz = 300; hz <= 3000; hz += 300) {
        m.tone_hz = hz;
        const std::vector<int16_t> piece = render(m, 700);  // not a whole number of periods
        out.insert(out.end(), piece.begin(), piece.end());
    }
    const int full = static_cast<int>(tone_amplitude * 32767);
    int start_peak = 0;
    for (size_t i = 0; i < 10; ++i) start_peak = std::max(start_peak, std::abs(static_cast<int>(out[i])));
    EXPECT_LT(start_peak, full / 10) << "it starts from silence";
    EXPECT_GT(std::abs(out[200]), full * 9 / 10) << "and is at full height after the ramp";

    // Between sign changes a square holds for half its period; across a change
    // of pitch the half it is in may end early only by what its phase had left,
    // never by more than the new half period.
    size_t last = 0;
    for (size_t i = 1; i < out.size(); ++i) {
        if ((out[i - 1] < 0) == (out[i] < 0)) continue;
        if (last > 0) {
            const size_t piece = i / 700;
            const double half_now = 48000.0 / (2 * 300 * static_cast<double>(piece + 1));
            EXPECT_GE(static_cast<double>(i - last), half_now - 2) << "a cut-short half period at sample " << i;
        }
        last = i;
    }
}

// The pitch that sounds most in frames [from, to) of a mono render, of those given.
int loudest_of(const std::vector<int16_t>& out, std::initializer_list<int> pitches, size_t from, size_t to) {
    int best = 0;
    double best_amplitude = 0.02;  // below it: silence
    for (int hz : pitches) {
        const double a = amplitude_at(out, 1, 0, hz, 48000, from, to);
        if (a > best_amplitude) {
            best_amplitude = a;
            best = hz;
        }
    }
    return best;
}

size_t first_sound(const std::vector<int16_t>& out, size_t from = 0) {
    for (size_t i = from; i < out.size(); ++i)
        if (out[i] != 0) return i;
    return out.size();
}

// A sweep changes pitch every few milliseconds, within one device buffer:
// each pitch must still sound for its own time, in its order.
TEST(AudioMixer, QueuedToneChangesEachSoundForTheirOwnTime) {
    audio_mixer m;
    m.rate = 48000;
    m.channels = 1;
    const int pitches[] = {1000, 2000, 3000, 4000};
    for (int k = 0; k < 4; ++k) mixer_queue_tone(m, 100 + 5 * k, pitches[k]);
    mixer_queue_tone(m, 120, 0);
    const std::vector<int16_t> out = render(m, 9600);

    // Placed after the buffer that first saw them, a little ahead.
    const size_t onset = first_sound(out);
    EXPECT_NEAR(static_cast<double>(onset), 1024 + tone_lead_ms * 48, 2) << "where the run starts";
    for (int k = 0; k < 4; ++k) {
        const size_t from = onset + 240 * static_cast<size_t>(k) + 20, to = from + 200;  // 5 ms each, edges left out
        EXPECT_EQ(loudest_of(out, {1000, 2000, 3000, 4000}, from, to), pitches[k]) << "step " << k;
    }
    const size_t ramp = static_cast<size_t>(tone_ramp_ms * 48 + 2);
    for (size_t i = onset + 960 + ramp; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0) << "sample " << i << ": the tone went on past its end";
    EXPECT_TRUE(m.tone_changes.empty());
}

// A song's beat queued whole at its start: each tick sounds a beat after the
// last, however many buffers lie between; cleared, the rest never sounds.
TEST(AudioMixer, ABeatQueuedAheadKeepsItsSpacingAndClearingSilencesIt) {
    audio_mixer m;
    m.rate = 48000;
    m.channels = 1;
    for (int beat = 0; beat < 8; ++beat) {
        mixer_queue_tone(m, 1000 + 600.0 * beat, 1568);
        mixer_queue_tone(m, 1000 + 600.0 * beat + 25, 0);
    }
    const std::vector<int16_t> out = render(m, 48 * 1500);
    const size_t first = first_sound(out);
    const size_t second =
        first_sound(std::vector<int16_t>(out.begin() + static_cast<long>(first) + 48 * 100, out.end()));
    EXPECT_NEAR(static_cast<double>(second + 48 * 100), 48.0 * 600, 2) << "the second tick, a beat after the first";
    mixer_clear_tones(m);
    EXPECT_TRUE(m.tone_changes.empty());
    const std::vector<int16_t> after = render(m, 48 * 3000);
    const size_t ramp = static_cast<size_t>(tone_ramp_ms * 48 + 2);
    for (size_t i = ramp; i < after.size(); ++i)
        ASSERT_EQ(after[i], 0) << "sample " << i << ": a tick after the beat was cleared";
}

// The run's placement is not kept for ever: a later run, or a change that came
// after its moment was rendered, sounds promptly instead of being lost or
// waiting for a clock time far ahead of the output.
TEST(AudioMixer, ALateChangeOrANewRunStartsPromptly) {
    audio_mixer m;
    m.rate = 48000;
    m.channels = 1;
    const size_t prompt = 1024 + static_cast<size_t>(tone_lead_ms * 48);

    mixer_queue_tone(m, 0, 1000);
    mixer_queue_tone(m, 10, 0);
    render(m, 4096);
    mixer_queue_tone(m, 60000, 2000);  // a minute later on the clock
    std::vector<int16_t> out = render(m, 4096);
    EXPECT_NEAR(static_cast<double>(first_sound(out)), static_cast<double>(prompt), 2);
    EXPECT_EQ(loudest_of(out, {1000, 2000}, prompt + 200, prompt + 1200), 2000);

    // Still sounding: a change stamped at a time the output has long passed.
    mixer_queue_tone(m, 60005, 3000);
    out = render(m, 4096);
    EXPECT_EQ(loudest_of(out, {2000, 3000}, 100, 1000), 2000) << "the change does not cut into the buffer at once";
    EXPECT_EQ(loudest_of(out, {2000, 3000}, prompt + 200, prompt + 1200), 3000) << "but follows it";
}

TEST(AudioMixer, VoiceIsConvertedToTheOutputAndMixedWithTheTone) {
    audio_mixer m;
    m.rate = 48000;
    m.channels = 2;
    std::vector<int16_t> voice(11025);  // half a second of 1 kHz at 22,050 Hz
    for (size_t i = 0; i < voice.size(); ++i)
        voice[i] = static_cast<int16_t>(16384 * std::sin(2 * std::numbers::pi * 1000 * static_cast<double>(i) / 22050));
    size_t padding = 0;
    mixer_voice* s = mixer_make_voice(m, voice.data(), voice.size(), 1, 22050, &padding);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    EXPECT_EQ(mixer_set_voice(m, s), nullptr);
    EXPECT_EQ(mixer_pending_frames(m) - padding, 24000u);

    m.tone_hz = 3000;
    const std::vector<int16_t> out = render(m, 36000);
    EXPECT_EQ(mixer_pending_frames(m), 0u);
    for (int channel : {0, 1}) {
        EXPECT_NEAR(amplitude_at(out, 2, channel, 1000, 48000, 2000, 22000), 0.5, 0.005) << channel;
        // Every sample of the voice came through: it still sounds just before its end.
        EXPECT_NEAR(amplitude_at(out, 2, channel, 1000, 48000, 23000, 23952), 0.5, 0.03) << channel;
        EXPECT_NEAR(amplitude_at(out, 2, channel, 3000, 48000, 2000, 22000), tone_amplitude * 4 / std::numbers::pi,
                    0.01);
        // After the voice only the tone is left.
        EXPECT_LT(amplitude_at(out, 2, channel, 1000, 48000, 26000, 36000), 0.002);
    }
    mixer_free_voice(mixer_set_voice(m, nullptr));
    EXPECT_EQ(mixer_make_voice(m, voice.data(), 0, 1, 22050, &padding), nullptr);
    EXPECT_EQ(mixer_make_voice(m, voice.data(), 10, 3, 22050, &padding), nullptr);
}

TEST(AudioMixer, AVoiceCutShortFadesOutAndEnds) {
    audio_mixer m;
    m.rate = 48000;
    m.channels = 2;
    const std::vector<int16_t> voice(22050, 12000);  // a second of a steady level
    size_t padding = 0;
    mixer_voice* s = mixer_make_voice(m, voice.data(), voice.size(), 1, 22050, &padding);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    mixer_set_voice(m, s);
    const std::vector<int16_t> before = render(m, 4096);
    EXPECT_NEAR(before[2000 * 2], 12000, 60);

    mixer_fade_out_voice(m, 384);  // 8 ms
    std::vector<int16_t> cut(4096 * 2);
    mixer_render(m, cut.data(), 1000);  // the fade ends inside one buffer
    mixer_render(m, cut.data() + 1000 * 2, 3096);
    // Down step by step, never a jump, then silence; the rest of the voice is gone.
    for (size_t i = 1; i < 384; ++i) {
        EXPECT_LE(cut[i * 2], cut[(i - 1) * 2]) << i;
        EXPECT_LT(cut[(i - 1) * 2] - cut[i * 2], 100) << i;
    }
    EXPECT_GT(cut[0], 11000);
    for (size_t i = 384; i < 4096; ++i) ASSERT_EQ(cut[i * 2], 0) << i;
    EXPECT_EQ(mixer_pending_frames(m), 0u);
    // The next voice plays from its start at full level.
    mixer_free_voice(mixer_set_voice(m, mixer_make_voice(m, voice.data(), voice.size(), 1, 22050, &padding)));
    EXPECT_NEAR(render(m, 4096)[2000 * 2], 12000, 60);
    mixer_free_voice(mixer_set_voice(m, nullptr));
}

}  // namespace

namespace {

// A long voice made at the output's rate goes to it in pieces while it
// plays: what is heard is the voice put in at once. (SDL 2.26 slips by part
// of a frame where pieces meet when it changes the rate, which is why only a
// voice at the output's rate is played in pieces.)
TEST(AudioMixer, AVoicePutInPiecesSoundsLikeOnePut) {
    audio_mixer m;
    m.rate = 48000;
    m.channels = 2;
    std::vector<int16_t> voice(3 * 48000);
    for (size_t i = 0; i < voice.size(); ++i)
        voice[i] = static_cast<int16_t>(9000 * std::sin(2 * std::numbers::pi * 330 * static_cast<double>(i) / 48000));
    size_t padding = 0;
    mixer_voice* whole = mixer_make_voice(m, voice.data(), voice.size(), 1, 48000, &padding);
    mixer_voice* pieces = mixer_open_voice(m, 1, 48000);
    ASSERT_TRUE(whole && pieces);
    for (size_t at = 0; at < voice.size(); at += 12000)
        ASSERT_TRUE(mixer_put_voice(pieces, voice.data() + at, std::min<size_t>(12000, voice.size() - at), 1));
    size_t piece_padding = 0;
    ASSERT_TRUE(mixer_end_voice(m, pieces, 1, 48000, &piece_padding));
    EXPECT_LE(piece_padding, padding);
    std::vector<int16_t> a(3 * 48000 * 2), b(a.size());
    EXPECT_EQ(mixer_read_voice(whole, a.data(), a.size()), a.size());
    EXPECT_EQ(mixer_read_voice(pieces, b.data(), b.size()), b.size());
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    EXPECT_EQ(worst, 0);
    mixer_free_voice(whole);
    mixer_free_voice(pieces);
}

}  // namespace
