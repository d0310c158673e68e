// Creative Voice Files: the checks a file must pass before it is played, a
// decoder for every block type, and a writer for the files we make ourselves.
// Shared by the program and the voxamelo-voc tool.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr size_t voc_header_size = 26;
inline constexpr size_t voc_size_limit = 1 << 20;  // a file must be shorter than this

enum class voc_check {
    ok,
    too_short,     // fewer than 26 bytes
    bad_validity,  // the validity word is not ~version + 0x1234
    too_long,      // 1 MiB or more
};

// The acceptance rules of the header; whether the file could be read whole is
// the caller's to know.
voc_check voc_check_header(const uint8_t* data, size_t size);
const char* voc_check_text(voc_check result);

// One block as it stands in the file, for listing.
struct voc_block {
    size_t offset = 0;
    int type = 0;
    uint32_t size = 0;   // the block's own size field (0 for the terminator)
    std::string detail;  // what it holds, in words
};

struct voc_sound {
    double rate = 0;  // frames per second: the file's own, or the highest the output plays
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved when stereo
    bool complete = true;          // false: the sound stopped early
    std::string stop_reason;       // why it stopped early

    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0; }
};

// Everything a file of this size may come to, one limit for sound, silence
// and repeats alike, counted at the rate the sound is made at: what a file
// under 1 MiB holds of 8-bit sound at 44.1 kHz, and what the README promises.
// Repeats end once the sound has lasted that long, and no sound lasts beyond it.
inline constexpr double voc_sound_limit_seconds = 23;
inline constexpr double voc_repeat_limit_seconds = voc_sound_limit_seconds;

// The highest rate a sound is decoded at unless the caller says otherwise:
// what the audio output asks for.
inline constexpr double voc_rate_ceiling = 48000;

// Decodes the blocks from the header's first-block offset to the terminator.
// The sound is at the rate of its first sound data, or max_rate when that is
// lower; stretches at other rates are brought to it as they are decoded, and
// silence and the time limits are counted at it, so that what a file costs
// follows what will be heard.
// Malformed data (a block running past the end, an unknown type or codec, a
// continuation with nothing to continue) ends the sound where it stands; what
// came before it is kept. Never reads outside data[0, size). When blocks is
// given, each block met is listed once.
voc_sound voc_decode(const uint8_t* data, size_t size, std::vector<voc_block>* blocks = nullptr,
                     double max_rate = voc_rate_ceiling);

// The same sound a piece at a time, so that a long one can start before it
// has all been made: its rate and channels are known from the start. The
// data must outlive the stream.
class voc_stream {
public:
    // With at_max_rate, the sound is made at max_rate whatever the file's own.
    voc_stream(const uint8_t* data, size_t size, double max_rate = voc_rate_ceiling,
               std::vector<voc_block>* blocks = nullptr, bool at_max_rate = false);
    ~voc_stream();
    voc_stream(const voc_stream&) = delete;
    voc_stream& operator=(const voc_stream&) = delete;

    double rate() const;  // 0: the file holds no sound
    int channels() const;
    // Appends about frames more frames (interleaved) to out; false once the
    // sound has ended.
    bool read(std::vector<int16_t>& out, size_t frames);
    bool complete() const;
    const std::string& stop_reason() const;

private:
    struct decoder;
    std::unique_ptr<decoder> d_;
};

// A file of 16-bit mono sound in "new sound data" blocks, ready to play.
std::vector<uint8_t> voc_encode(const int16_t* samples, size_t frames, int rate);

// Band-limited rate conversion of interleaved samples (windowed sinc).
std::vector<float> voc_resample(const std::vector<float>& samples, int channels, double from_rate, double to_rate);
