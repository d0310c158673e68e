// Decoding the data blocks of a voice file into 16-bit samples.
//
// Every read is checked against the end of the buffer: a file may come from
// anywhere (a parent's recording, a broken copy), and a bad block must end the
// sound, not the program.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "speech/voc.h"

namespace {

enum codec : int {
    pcm8 = 0,     // 8-bit unsigned
    adpcm4 = 1,   // Creative 4-bit ADPCM
    adpcm3 = 2,   // Creative 2.6-bit ADPCM (three codes a byte)
    adpcm2 = 3,   // Creative 2-bit ADPCM
    pcm16 = 4,    // 16-bit signed, little-endian
};

// Bounds that keep a hostile file from running for ever or filling memory:
// every block visit costs one step, and the decoded sound has a ceiling.
constexpr long max_block_visits = 1L << 22;
constexpr size_t max_samples = size_t{1} << 24;
constexpr double min_rate = 1000;
constexpr double max_rate = 1000000;

uint32_t get16(const uint8_t* p) { return p[0] | p[1] << 8; }
uint32_t get24(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16; }
uint32_t get32(const uint8_t* p) { return get24(p) | static_cast<uint32_t>(p[3]) << 24; }

const char* codec_name(int c)
{
    switch (c) {
    case pcm8: return "8-bit PCM";
    case adpcm4: return "4-bit ADPCM";
    case adpcm3: return "2.6-bit ADPCM";
    case adpcm2: return "2-bit ADPCM";
    case pcm16: return "16-bit PCM";
    }
    return "unknown codec";
}

// Creative's ADPCM works on 8-bit samples: each code carries a sign and a
// magnitude, scaled by a step level that rises after a large code and falls
// after a zero one. Level 0 adds the magnitude m itself, level n adds
// (2m + 1) << (n - 1).
struct adpcm_channel {
    int value = 128;
    int level = 0;
};

struct adpcm_kind {
    int bits;       // code width, sign included
    int top_level;  // highest step level
    int rise_from;  // magnitudes from this one raise the level
};

constexpr adpcm_kind adpcm4_kind{4, 3, 5};
constexpr adpcm_kind adpcm3_kind{3, 4, 3};
constexpr adpcm_kind adpcm2_kind{2, 5, 1};

int16_t adpcm_sample(adpcm_channel& c, unsigned code, const adpcm_kind& kind)
{
    const unsigned sign_bit = 1u << (kind.bits - 1);
    const int magnitude = static_cast<int>(code & (sign_bit - 1));
    const int delta = c.level == 0 ? magnitude : (2 * magnitude + 1) << (c.level - 1);
    c.value = std::clamp(c.value + ((code & sign_bit) ? -delta : delta), 0, 255);
    if (magnitude >= kind.rise_from && c.level < kind.top_level)
        ++c.level;
    else if (magnitude == 0 && c.level > 0)
        --c.level;
    return static_cast<int16_t>((c.value - 128) * 256);
}

// How the sound data of the current block (and its continuations) is coded.
struct data_format {
    bool valid = false;
    int codec = pcm8;
    int channels = 1;
    double rate = 0;
    bool need_reference = false;   // ADPCM: the next byte is the starting sample
    adpcm_channel adpcm[2];
    int next_channel = 0;
};

// Settings of an extended block, for the sound data block that follows it.
struct extended_settings {
    bool pending = false;
    int codec = pcm8;
    int channels = 1;
    double rate = 0;
};

struct segment {
    double rate;
    int channels;
    bool silence;
    std::vector<int16_t> samples;
};

struct decoder {
    const uint8_t* data;
    size_t size;
    std::vector<voc_block>* blocks;
    voc_sound sound;
    std::vector<segment> segments;
    double seconds = 0;
    size_t samples = 0;
    bool full = false;   // a limit was reached: nothing more is added
    data_format format;
    extended_settings extended;

    void stop(const std::string& why)
    {
        if (sound.complete) {
            sound.complete = false;
            sound.stop_reason = why;
        }
    }

    // The room left before a limit, in frames at this rate.
    size_t room(double rate, int channels) const
    {
        const double by_time = (voc_sound_limit_seconds - seconds) * rate;
        const size_t by_count = (max_samples - samples) / static_cast<size_t>(channels);
        if (by_time <= 0)
            return 0;
        return std::min(by_count, static_cast<size_t>(by_time));
    }

    segment& segment_for(double rate, int channels, bool silence)
    {
        if (segments.empty() || segments.back().rate != rate || segments.back().channels != channels
            || segments.back().silence != silence)
            segments.push_back(segment{rate, channels, silence, {}});
        return segments.back();
    }

    // Adds decoded frames, cutting them at the limits.
    void add(double rate, int channels, bool silence, const int16_t* frames_data, size_t frames)
    {
        if (full || frames == 0)
            return;
        const size_t fits = room(rate, channels);
        if (frames > fits) {
            frames = fits;
            full = true;
            stop("longer than the longest sound allowed");
        }
        segment& seg = segment_for(rate, channels, silence);
        const size_t n = frames * static_cast<size_t>(channels);
        if (frames_data)
            seg.samples.insert(seg.samples.end(), frames_data, frames_data + n);
        else
            seg.samples.resize(seg.samples.size() + n, 0);
        seconds += static_cast<double>(frames) / rate;
        samples += n;
    }

    void decode_data(const uint8_t* p, size_t n)
    {
        data_format& f = format;
        // Never more than the limits leave room for, however long the block.
        const size_t cap = (room(f.rate, f.channels) + 1) * static_cast<size_t>(f.channels);
        std::vector<int16_t> out;
        if (f.codec == pcm8) {
            const size_t count = std::min(n / f.channels * f.channels, cap);
            out.resize(count);
            for (size_t i = 0; i < count; ++i)
                out[i] = static_cast<int16_t>((p[i] - 128) * 256);
        } else if (f.codec == pcm16) {
            const size_t count = std::min(n / 2 / f.channels * f.channels, cap);
            out.resize(count);
            for (size_t i = 0; i < count; ++i)
                out[i] = static_cast<int16_t>(get16(p + 2 * i));
        } else {
            size_t i = 0;
            if (f.need_reference) {
                for (int c = 0; c < f.channels && i < n; ++c)
                    f.adpcm[c] = adpcm_channel{p[i++], 0};
                f.need_reference = false;
                f.next_channel = 0;
            }
            const adpcm_kind& kind = f.codec == adpcm4 ? adpcm4_kind : f.codec == adpcm3 ? adpcm3_kind : adpcm2_kind;
            out.reserve(std::min((n - i) * 4, cap));
            auto put = [&](unsigned code) {
                out.push_back(adpcm_sample(f.adpcm[f.next_channel], code, kind));
                f.next_channel = (f.next_channel + 1) % f.channels;
            };
            for (; i < n && out.size() < cap; ++i) {
                const unsigned b = p[i];
                if (f.codec == adpcm4) {
                    put(b >> 4);
                    put(b & 0x0F);
                } else if (f.codec == adpcm3) {
                    put(b >> 5);
                    put((b >> 2) & 0x07);
                    put((b & 0x03) << 1);   // the last code has no lowest bit
                } else {
                    put(b >> 6);
                    put((b >> 4) & 0x03);
                    put((b >> 2) & 0x03);
                    put(b & 0x03);
                }
            }
            out.resize(out.size() / f.channels * f.channels);
        }
        add(f.rate, f.channels, false, out.data(), out.size() / f.channels);
    }

    // Starts a new stretch of sound data; false when the codec is not one we play.
    bool begin_data(int codec, int channels, double rate)
    {
        if (codec < pcm8 || codec > pcm16 || channels < 1 || channels > 2 || !(rate >= min_rate && rate <= max_rate))
            return false;
        format = data_format{};
        format.valid = true;
        format.codec = codec;
        format.channels = channels;
        format.rate = rate;
        format.need_reference = codec != pcm8 && codec != pcm16;
        return true;
    }

    void list(size_t offset, int type, uint32_t block_size, const std::string& detail)
    {
        if (!blocks)
            return;
        if (!blocks->empty() && offset <= blocks->back().offset)
            return;   // met again in a repeat
        blocks->push_back(voc_block{offset, type, block_size, detail});
    }

    void run();
    void finish();
};

std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string format_text(const char* format, ...)
{
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

void decoder::run()
{
    size_t pos = get16(data + 20);
    long visits = 0;
    // A repeat block plays the blocks up to its end block count + 1 times
    // (0xFFFF: without end); both are cut once the sound has lasted its limit.
    bool repeating = false;
    size_t repeat_start = 0;
    unsigned repeats_left = 0;
    bool endless = false;
    double seconds_at_pass = 0;

    while (!full) {
        if (++visits > max_block_visits) {
            stop("too many blocks");
            return;
        }
        if (pos >= size) {
            stop("no terminator block");   // what was read still plays
            return;
        }
        const int type = data[pos];
        if (type == 0) {
            list(pos, 0, 0, "terminator");
            return;
        }
        if (size - pos < 4) {
            stop(format_text("block at %zu: its header runs past the end of the file", pos));
            return;
        }
        const uint32_t len = get24(data + pos + 1);
        const size_t body = pos + 4;
        if (len > size - body) {
            list(pos, type, len, "runs past the end of the file");
            stop(format_text("block at %zu runs past the end of the file", pos));
            return;
        }
        const uint8_t* p = data + body;
        const size_t here = pos;
        pos = body + len;
        auto malformed = [&](const char* what) {
            list(here, type, len, what);
            stop(format_text("block at %zu: %s", here, what));
        };

        switch (type) {
        case 1: {   // sound data
            if (len < 2)
                return malformed("sound data too short");
            int codec = p[1];
            int channels = 1;
            double rate = 1000000.0 / (256 - p[0]);
            if (extended.pending) {
                codec = extended.codec;
                channels = extended.channels;
                rate = extended.rate;
                extended.pending = false;
            }
            if (codec == pcm16 || !begin_data(codec, channels, rate))
                return malformed("sound data in a codec that is not played");
            list(here, type, len, format_text("sound data, %s, %s, %.0f Hz, %u bytes", codec_name(codec),
                                             channels == 2 ? "stereo" : "mono", rate, len - 2));
            decode_data(p + 2, len - 2);
            break;
        }
        case 2:   // continuation of the sound data before it
            if (!format.valid)
                return malformed("continuation without sound data before it");
            list(here, type, len, format_text("continuation, %u bytes", len));
            decode_data(p, len);
            break;
        case 3: {   // silence: its stored length plus one sample
            if (len < 3)
                return malformed("silence block too short");
            const size_t frames = get16(p) + size_t{1};
            const double rate = 1000000.0 / (256 - p[2]);
            list(here, type, len, format_text("silence, %zu samples at %.0f Hz", frames, rate));
            add(rate, format.valid ? format.channels : 1, true, nullptr, frames);
            break;
        }
        case 4:
            if (len < 2)
                return malformed("marker block too short");
            list(here, type, len, format_text("marker %u", get16(p)));
            break;
        case 5: {
            std::string text;
            for (size_t i = 0; i < len && p[i] && text.size() < 60; ++i)
                text += (p[i] >= 0x20 && p[i] < 0x7F) ? static_cast<char>(p[i]) : '?';
            list(here, type, len, "text \"" + text + "\"");
            break;
        }
        case 6: {
            if (len < 2)
                return malformed("repeat block too short");
            const unsigned count = get16(p);
            endless = count == 0xFFFF;
            repeats_left = count;
            repeating = true;
            repeat_start = pos;
            seconds_at_pass = seconds;
            list(here, type, len, endless ? std::string("repeat without end")
                                          : format_text("repeat %u more times", count));
            break;
        }
        case 7: {
            list(here, type, len, "end of repeat");
            if (!repeating)
                break;
            // A pass that added nothing would only spin; a long one stops at the limit.
            const bool again = (endless || repeats_left > 0) && seconds < voc_repeat_limit_seconds
                               && seconds > seconds_at_pass;
            if (again) {
                if (!endless)
                    --repeats_left;
                seconds_at_pass = seconds;
                pos = repeat_start;
            } else {
                repeating = false;
            }
            break;
        }
        case 8: {   // extended: rate, codec and channels of the next sound data block
            if (len < 4)
                return malformed("extended block too short");
            const int channels = p[3] ? 2 : 1;
            const uint32_t divisor = 65536 - get16(p);
            extended = extended_settings{true, p[2], channels, 256000000.0 / (channels * static_cast<double>(divisor))};
            list(here, type, len, format_text("extended, %s, %s, %.0f Hz", codec_name(p[2]),
                                             channels == 2 ? "stereo" : "mono", extended.rate));
            break;
        }
        case 9: {   // new sound data: rate, bits, channels and codec of its own
            if (len < 12)
                return malformed("new sound data block too short");
            const double rate = get32(p);
            const int bits = p[4];
            const int channels = p[5];
            const int codec = static_cast<int>(get16(p + 6));
            const int expected_bits = codec == pcm8 ? 8 : codec == pcm16 ? 16 : codec == adpcm4 ? 4
                                      : codec == adpcm3 ? 3 : codec == adpcm2 ? 2 : -1;
            if (bits != expected_bits || !begin_data(codec, channels, rate))
                return malformed("new sound data in a form that is not played");
            list(here, type, len, format_text("new sound data, %s, %s, %.0f Hz, %u bytes", codec_name(codec),
                                             channels == 2 ? "stereo" : "mono", rate, len - 12));
            decode_data(p + 12, len - 12);
            break;
        }
        default:
            return malformed("unknown block type");
        }
    }
}

// Puts the stretches together in one format: the rate of the first sound data
// (stretches at another rate are converted), stereo when any stretch is.
void decoder::finish()
{
    if (segments.empty())
        return;
    double rate = segments.front().rate;
    for (const segment& s : segments)
        if (!s.silence) {
            rate = s.rate;
            break;
        }
    int channels = 1;
    for (const segment& s : segments)
        channels = std::max(channels, s.channels);
    sound.rate = rate;
    sound.channels = channels;
    for (segment& s : segments) {
        if (s.channels == channels && s.rate == rate) {
            sound.samples.insert(sound.samples.end(), s.samples.begin(), s.samples.end());
            continue;
        }
        const size_t frames = s.samples.size() / s.channels;
        std::vector<float> f(frames * channels);
        for (size_t i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c) {
                float v;
                if (s.channels == channels)
                    v = s.samples[i * channels + c];
                else if (s.channels == 1)
                    v = s.samples[i];
                else
                    v = 0.5f * (s.samples[2 * i] + s.samples[2 * i + 1]);
                f[i * channels + c] = v;
            }
        if (s.rate != rate)
            f = s.silence ? std::vector<float>(static_cast<size_t>(frames * rate / s.rate + 0.5) * channels, 0.0f)
                          : voc_resample(f, channels, s.rate, rate);
        for (float v : f)
            sound.samples.push_back(static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f)));
    }
}

} // namespace

voc_sound voc_decode(const uint8_t* data, size_t size, std::vector<voc_block>* blocks)
{
    decoder d{data, size, blocks, {}, {}};
    if (size < voc_header_size) {
        d.stop("shorter than a header");
        return d.sound;
    }
    d.run();
    d.finish();
    return d.sound;
}
