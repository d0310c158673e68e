// What the audio output plays, mixed in one place: the voice being played,
// already converted to the output's rate and channels, and the speaker's tone.
// The output's callback renders it; the caller holds the device lock around
// every call that touches the voice.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// A voice in the output's rate and channels, read out in order: the mixer's
// own handle, so that what uses the mixer needs no SDL (an SDL audio stream
// inside on the desktop, a stand-in of ours in the browser build).
struct mixer_voice;

// A change of the speaker's tone at a time of the program's clock.
struct tone_change {
    double at_ms;
    int hz;
};

struct audio_mixer {
    int rate = 48000;
    int channels = 2;
    mixer_voice* voice = nullptr;
    int tone_hz = 0;      // the tone sounding now; 0: none
    int sounding_hz = 0;  // the frequency still fading out after the tone stops
    double phase = 0;
    float gain = 0;
    std::vector<int16_t> scratch;
    // A voice cut short fades to silence over voice_fade_frames (the rest of
    // them still to go in voice_fade_left) rather than stopping with a click.
    size_t voice_fade_frames = 0;
    size_t voice_fade_left = 0;

    // Tone changes waiting for their moment. A sweep changes pitch every few
    // milliseconds, faster than device buffers come, so each change is played
    // at its own frame: the first of a run of changes is placed a little ahead
    // of the output, and the rest keep their spacing on the clock from it.
    std::deque<tone_change> tone_changes;
    uint64_t frames_done = 0;  // frames rendered so far
    bool tone_anchored = false;
    double anchor_ms = 0;  // the clock time that sounds at anchor_frame
    uint64_t anchor_frame = 0;
};

inline constexpr float tone_amplitude = 0.15f;  // of full scale; a square wave sounds loud
inline constexpr double tone_ramp_ms = 3;       // fade in and out, against clicks
// How far past the buffer being rendered the first change of a run is placed:
// later changes of the run must reach the mixer before their buffer is made.
inline constexpr double tone_lead_ms = 15;
inline constexpr size_t tone_changes_max = 4096;  // beyond it the oldest are applied at once

// The voice's samples in the output's format, ready to be handed to the mixer;
// nullptr when they cannot be converted. The stream ends in silence: the
// voice has been rendered once no more than *padding_frames are left.
mixer_voice* mixer_make_voice(const audio_mixer& mixer, const int16_t* samples, size_t frames, int channels, int rate,
                              size_t* padding_frames);
// The same in pieces, for a voice too long to convert at once: a stream that
// takes the voice's frames as they come, and its end, the silence that lets
// the last of them through. The caller holds the device lock while the mixer
// plays the stream. The silence is about *padding_frames of the output.
mixer_voice* mixer_open_voice(const audio_mixer& mixer, int channels, int rate);
bool mixer_put_voice(mixer_voice* voice, const int16_t* samples, size_t frames, int channels);
bool mixer_end_voice(const audio_mixer& mixer, mixer_voice* voice, int channels, int rate, size_t* padding_frames);
// Puts a voice in (or none) and returns the one it replaces, for the caller to free.
mixer_voice* mixer_set_voice(audio_mixer& mixer, mixer_voice* voice);
// Frees a voice (null: nothing).
void mixer_free_voice(mixer_voice* voice);
// Takes up to samples converted samples of the voice, outside the mixer (a
// test, a benchmark); how many it took.
size_t mixer_read_voice(mixer_voice* voice, int16_t* out, size_t samples);
// Cuts the voice short: it fades out over the next frames and then ends.
void mixer_fade_out_voice(audio_mixer& mixer, size_t frames);
// Output frames of the voice not yet rendered.
size_t mixer_pending_frames(const audio_mixer& mixer);
// Queues a change of the tone to hz (0: off) at the clock's time at_ms.
void mixer_queue_tone(audio_mixer& mixer, double at_ms, int hz);
// Drops the changes still queued and fades the tone out.
void mixer_clear_tones(audio_mixer& mixer);
// Fills out with frames of the voice (silence when it has ended) plus the tone,
// each queued change of the tone taking effect at its own frame.
void mixer_render(audio_mixer& mixer, int16_t* out, size_t frames);
