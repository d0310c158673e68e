// Decoding the data blocks of a voice file into 16-bit samples.
//
// Every read is checked against the end of the buffer: a file may come from
// anywhere (a parent's recording, a broken copy), and a bad block must end the
// sound, not the program.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "speech/voc.h"
#include "speech/voc_rate.h"

namespace {

enum codec : int {
    pcm8 = 0,    // 8-bit unsigned
    adpcm4 = 1,  // Creative 4-bit ADPCM
    adpcm3 = 2,  // Creative 2.6-bit ADPCM (three codes a byte)
    adpcm2 = 3,  // Creative 2-bit ADPCM
    pcm16 = 4,   // 16-bit signed, little-endian
};

// Bounds that keep a hostile file from running for ever or filling memory:
// every block visit costs one step, decoding has a budget of samples at the
// file's own rates, and the sound a ceiling of time at the rate it is played.
constexpr long max_block_visits = 1L << 20;
constexpr size_t max_decoded = size_t{1} << 22;
constexpr double min_rate = 1000;
constexpr double max_file_rate = 1000000;

uint32_t get16(const uint8_t* p) { return p[0] | p[1] << 8; }
uint32_t get24(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16; }
uint32_t get32(const uint8_t* p) { return get24(p) | static_cast<uint32_t>(p[3]) << 24; }

const char* codec_name(int c) {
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

int16_t adpcm_sample(adpcm_channel& c, unsigned code, const adpcm_kind& kind) {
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
    bool need_reference = false;  // ADPCM: the next byte is the starting sample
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

std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string format_text(const char* format, ...) {
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

}  // namespace

// The decoder runs twice over a file: a dry pass that only walks the blocks,
// never repeating, to learn the sound's rate and whether it is stereo; then
// the pass that makes the sound, a piece at a time as it is read.
struct voc_stream::decoder {
    const uint8_t* data;
    size_t size;
    std::vector<voc_block>* blocks;
    bool dry;
    double max_rate;

    // What the dry pass learns, and the sound's format from then on.
    double sound_rate = 0;
    double first_silence_rate = 0;
    int sound_channels = 1;

    bool complete = true;
    std::string stop_reason;

    // Where the walk through the blocks stands.
    bool ended = false;
    size_t pos = 0;
    long visits = 0;
    // A repeat block plays the blocks up to its end block count + 1 times
    // (0xFFFF: without end); both are cut once the sound has lasted its limit.
    bool repeating = false;
    size_t repeat_start = 0;
    unsigned repeats_left = 0;
    bool endless = false;
    double seconds_at_pass = 0;
    const uint8_t* data_left = nullptr;  // the rest of the sound data block being decoded
    size_t data_left_size = 0;
    size_t silence_left = 0;  // frames of a silence block still to come

    size_t frames_out = 0;     // frames of the sound so far
    double silence_carry = 0;  // the fraction of a frame silence left over
    size_t decoded = 0;        // samples decoded at their own rates
    bool full = false;         // a limit was reached: nothing more is added
    data_format format;
    extended_settings extended;
    voc_rate_converter converter;
    std::vector<int16_t> chunk;      // one piece of a block, decoded
    std::vector<int16_t> converted;  // the same piece at the sound's rate
    std::vector<int16_t>* out = nullptr;

    decoder(const uint8_t* d, size_t n, std::vector<voc_block>* listed, bool is_dry, double highest)
        : data(d), size(n), blocks(listed), dry(is_dry), max_rate(highest) {
        if (size < voc_header_size) {
            stop("shorter than a header");
            ended = true;
            return;
        }
        pos = get16(data + 20);
    }

    void stop(const std::string& why) {
        if (complete) {
            complete = false;
            stop_reason = why;
        }
    }

    double seconds() const { return sound_rate > 0 ? static_cast<double>(frames_out) / sound_rate : 0; }

    // The frames left before the time limit.
    size_t room() const {
        const auto limit = static_cast<size_t>(voc_sound_limit_seconds * sound_rate);
        return limit > frames_out ? limit - frames_out : 0;
    }

    void cut() {
        full = true;
        stop("longer than the longest sound allowed");
    }

    // Appends frames at the sound's rate, cut at the time limit; a mono
    // stretch of a stereo sound sounds on both sides.
    void append(const int16_t* frames_data, size_t frames, int from_channels) {
        if (full || frames == 0) return;
        if (frames > room()) {
            frames = room();
            cut();
        }
        std::vector<int16_t>& s = *out;
        if (from_channels == sound_channels) {
            s.insert(s.end(), frames_data, frames_data + frames * static_cast<size_t>(sound_channels));
        } else {
            for (size_t i = 0; i < frames; ++i) s.insert(s.end(), 2, frames_data[i]);
        }
        frames_out += frames;
    }

    void add_silence(size_t frames) {
        if (full) return;
        if (frames > room()) {
            frames = room();
            cut();
        }
        out->resize(out->size() + frames * static_cast<size_t>(sound_channels), 0);
        frames_out += frames;
    }

    // Silence is counted in frames of the sound's rate and never held at its own.
    void silence(size_t frames, double at_rate, int its_channels) {
        if (dry) {
            if (first_silence_rate == 0) first_silence_rate = at_rate;
            sound_channels = std::max(sound_channels, its_channels);
            return;
        }
        end_stretch();
        const double exact = static_cast<double>(frames) * sound_rate / at_rate + silence_carry;
        const double whole = std::floor(std::min(exact, static_cast<double>(room()) + 1));
        silence_carry = exact - whole;
        silence_left = static_cast<size_t>(whole);
    }

    // The most input frames worth decoding now: what the time left holds at
    // this stretch's rate, and no more than the decoding budget allows.
    size_t wanted_frames(size_t frames) const {
        const double by_time = (static_cast<double>(room()) + 2) * format.rate / sound_rate + 2;
        const size_t budget = (max_decoded - decoded) / static_cast<size_t>(format.channels);
        return std::min({frames, budget, static_cast<size_t>(std::min(by_time, 1e12))});
    }

    void decode_piece(const uint8_t* p, size_t n);

    // A block is decoded a piece at a time, so that it is never held whole:
    // about a third of a second of the sound, in bytes of the stretch's code,
    // a whole number of frames for every codec.
    size_t piece_bytes() const {
        constexpr double piece_frames = 16384;
        const double bits = format.codec == pcm16    ? 16
                            : format.codec == pcm8   ? 8
                            : format.codec == adpcm4 ? 4
                            : format.codec == adpcm3 ? 8.0 / 3
                                                     : 2;
        const double bytes = piece_frames * format.rate / sound_rate * format.channels * bits / 8;
        return static_cast<size_t>(std::clamp(bytes, 4.0, 16384.0)) / 4 * 4;
    }

    // The stretch being converted ends: what its converter holds is heard.
    void end_stretch() {
        if (dry || !format.valid || format.rate == sound_rate) return;
        converted.clear();
        converter.finish(converted);
        append(converted.data(), converted.size() / static_cast<size_t>(format.channels), format.channels);
    }

    void decode_data(const uint8_t* p, size_t n) {
        if (dry) return;
        data_left = p;
        data_left_size = n;
    }

    // Starts a new stretch of sound data; false when the codec is not one we play.
    bool begin_data(int codec, int stretch_channels, double stretch_rate) {
        if (codec < pcm8 || codec > pcm16 || stretch_channels < 1 || stretch_channels > 2 ||
            !(stretch_rate >= min_rate && stretch_rate <= max_file_rate))
            return false;
        if (dry) {
            if (sound_rate == 0) sound_rate = std::min(stretch_rate, max_rate);
            sound_channels = std::max(sound_channels, stretch_channels);
        } else {
            end_stretch();
            converter = voc_rate_converter(stretch_rate, sound_rate, stretch_channels);
        }
        format = data_format{};
        format.valid = true;
        format.codec = codec;
        format.channels = stretch_channels;
        format.rate = stretch_rate;
        format.need_reference = codec != pcm8 && codec != pcm16;
        return true;
    }

    bool listing() const { return blocks != nullptr; }

    void list(size_t offset, int type, uint32_t block_size, const std::string& detail) {
        if (!blocks) return;
        if (!blocks->empty() && offset <= blocks->back().offset) return;  // met again in a repeat
        blocks->push_back(voc_block{offset, type, block_size, detail});
    }

    // One step: a piece of the block under way, or the next block.
    bool step();
    void next_block();
};

void voc_stream::decoder::decode_piece(const uint8_t* p, size_t n) {
    data_format& f = format;
    const size_t ch = static_cast<size_t>(f.channels);
    const size_t cap = wanted_frames(n * 4) * ch;  // never more than the limits leave room for
    std::vector<int16_t>& piece = chunk;
    piece.clear();
    if (f.codec == pcm8) {
        const size_t count = std::min(n / ch * ch, cap);
        piece.resize(count);
        for (size_t i = 0; i < count; ++i) piece[i] = static_cast<int16_t>((p[i] - 128) * 256);
    } else if (f.codec == pcm16) {
        const size_t count = std::min(n / 2 / ch * ch, cap);
        piece.resize(count);
        for (size_t i = 0; i < count; ++i) piece[i] = static_cast<int16_t>(get16(p + 2 * i));
    } else {
        size_t i = 0;
        if (f.need_reference) {
            for (size_t c = 0; c < ch && i < n; ++c) f.adpcm[c] = adpcm_channel{p[i++], 0};
            f.need_reference = false;
            f.next_channel = 0;
        }
        const adpcm_kind& kind = f.codec == adpcm4 ? adpcm4_kind : f.codec == adpcm3 ? adpcm3_kind : adpcm2_kind;
        piece.reserve(std::min(cap, (n - i) * 4) + 4);
        auto put = [&](unsigned code) {
            piece.push_back(adpcm_sample(f.adpcm[f.next_channel], code, kind));
            if (++f.next_channel == f.channels) f.next_channel = 0;
        };
        for (; i < n && piece.size() < cap; ++i) {
            const unsigned b = p[i];
            if (f.codec == adpcm4) {
                put(b >> 4);
                put(b & 0x0F);
            } else if (f.codec == adpcm3) {
                put(b >> 5);
                put((b >> 2) & 0x07);
                put((b & 0x03) << 1);  // the last code has no lowest bit
            } else {
                put(b >> 6);
                put((b >> 4) & 0x03);
                put((b >> 2) & 0x03);
                put(b & 0x03);
            }
        }
        piece.resize(std::min(piece.size(), cap));
        piece.resize(piece.size() / ch * ch);
    }
    decoded += piece.size();
    if (f.rate == sound_rate) {
        append(piece.data(), piece.size() / ch, f.channels);
    } else {
        converted.clear();
        converter.convert(piece.data(), piece.size() / ch, converted);
        append(converted.data(), converted.size() / ch, f.channels);
    }
    if (decoded >= max_decoded && !full) {
        full = true;
        stop("more sound data than a voice may hold");
    }
}

bool voc_stream::decoder::step() {
    if (full) {
        ended = true;
        data_left_size = silence_left = 0;
    }
    if (data_left_size > 0) {
        const size_t n = std::min(piece_bytes(), data_left_size);
        decode_piece(data_left, n);
        data_left += n;
        data_left_size -= n;
        return true;
    }
    if (silence_left > 0) {
        const size_t n = std::min<size_t>(silence_left, 16384);
        add_silence(n);
        silence_left -= n;
        return true;
    }
    if (ended) {
        if (format.valid) end_stretch();
        format.valid = false;
        return false;
    }
    next_block();
    return true;
}

void voc_stream::decoder::next_block() {
    auto finish = [this] { ended = true; };
    if (++visits > max_block_visits) {
        stop("too many blocks");
        return finish();
    }
    if (pos >= size) {
        stop("no terminator block");  // what was read still plays
        return finish();
    }
    const int type = data[pos];
    if (type == 0) {
        list(pos, 0, 0, "terminator");
        return finish();
    }
    if (size - pos < 4) {
        stop(format_text("block at %zu: its header runs past the end of the file", pos));
        return finish();
    }
    const uint32_t len = get24(data + pos + 1);
    const size_t body = pos + 4;
    if (len > size - body) {
        list(pos, type, len, "runs past the end of the file");
        stop(format_text("block at %zu runs past the end of the file", pos));
        return finish();
    }
    const uint8_t* p = data + body;
    const size_t here = pos;
    pos = body + len;
    auto malformed = [&](const char* what) {
        list(here, type, len, what);
        stop(format_text("block at %zu: %s", here, what));
        ended = true;
    };

    switch (type) {
    case 1: {  // sound data
        if (len < 2) return malformed("sound data too short");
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
        if (listing())
            list(here, type, len,
                 format_text("sound data, %s, %s, %.0f Hz, %u bytes", codec_name(codec),
                             channels == 2 ? "stereo" : "mono", rate, len - 2));
        decode_data(p + 2, len - 2);
        break;
    }
    case 2:  // continuation of the sound data before it
        if (!format.valid) return malformed("continuation without sound data before it");
        if (listing()) list(here, type, len, format_text("continuation, %u bytes", len));
        decode_data(p, len);
        break;
    case 3: {  // silence: its stored length plus one sample
        if (len < 3) return malformed("silence block too short");
        const size_t frames = get16(p) + size_t{1};
        const double rate = 1000000.0 / (256 - p[2]);
        if (listing()) list(here, type, len, format_text("silence, %zu samples at %.0f Hz", frames, rate));
        silence(frames, rate, format.valid ? format.channels : 1);
        break;
    }
    case 4:
        if (len < 2) return malformed("marker block too short");
        if (listing()) list(here, type, len, format_text("marker %u", get16(p)));
        break;
    case 5: {
        if (!listing()) break;
        std::string text;
        for (size_t i = 0; i < len && p[i] && text.size() < 60; ++i)
            text += (p[i] >= 0x20 && p[i] < 0x7F) ? static_cast<char>(p[i]) : '?';
        list(here, type, len, "text \"" + text + "\"");
        break;
    }
    case 6: {
        if (len < 2) return malformed("repeat block too short");
        const unsigned count = get16(p);
        endless = count == 0xFFFF;
        repeats_left = count;
        repeating = true;
        repeat_start = pos;
        seconds_at_pass = seconds();
        if (listing())
            list(here, type, len,
                 endless ? std::string("repeat without end") : format_text("repeat %u more times", count));
        break;
    }
    case 7: {
        list(here, type, len, "end of repeat");
        if (!repeating || dry) break;
        // A pass that added nothing would only spin; a long one stops at the limit.
        const bool again =
            (endless || repeats_left > 0) && seconds() < voc_repeat_limit_seconds && seconds() > seconds_at_pass;
        if (again) {
            if (!endless) --repeats_left;
            seconds_at_pass = seconds();
            pos = repeat_start;
        } else {
            repeating = false;
        }
        break;
    }
    case 8: {  // extended: rate, codec and channels of the next sound data block
        if (len < 4) return malformed("extended block too short");
        const int channels = p[3] ? 2 : 1;
        const uint32_t divisor = 65536 - get16(p);
        extended = extended_settings{true, p[2], channels, 256000000.0 / (channels * static_cast<double>(divisor))};
        if (listing())
            list(here, type, len,
                 format_text("extended, %s, %s, %.0f Hz", codec_name(p[2]), channels == 2 ? "stereo" : "mono",
                             extended.rate));
        break;
    }
    case 9: {  // new sound data: rate, bits, channels and codec of its own
        if (len < 12) return malformed("new sound data block too short");
        const double rate = get32(p);
        const int bits = p[4];
        const int channels = p[5];
        const int codec = static_cast<int>(get16(p + 6));
        const int expected_bits = codec == pcm8     ? 8
                                  : codec == pcm16  ? 16
                                  : codec == adpcm4 ? 4
                                  : codec == adpcm3 ? 3
                                  : codec == adpcm2 ? 2
                                                    : -1;
        if (bits != expected_bits || !begin_data(codec, channels, rate))
            return malformed("new sound data in a form that is not played");
        if (listing())
            list(here, type, len,
                 format_text("new sound data, %s, %s, %.0f Hz, %u bytes", codec_name(codec),
                             channels == 2 ? "stereo" : "mono", rate, len - 12));
        decode_data(p + 12, len - 12);
        break;
    }
    default: return malformed("unknown block type");
    }
}

voc_stream::voc_stream(const uint8_t* data, size_t size, double max_rate, std::vector<voc_block>* blocks,
                       bool at_max_rate) {
    decoder walk(data, size, nullptr, true, max_rate);
    while (walk.step()) {
    }
    d_ = std::make_unique<decoder>(data, size, blocks, false, max_rate);
    // A sound of nothing but silence is at the rate of its first silence.
    d_->sound_rate = walk.sound_rate > 0 ? walk.sound_rate : std::min(walk.first_silence_rate, max_rate);
    if (at_max_rate && d_->sound_rate > 0) d_->sound_rate = max_rate;
    d_->sound_channels = walk.sound_channels;
}

voc_stream::~voc_stream() = default;

double voc_stream::rate() const { return d_->sound_rate; }
int voc_stream::channels() const { return d_->sound_channels; }
bool voc_stream::complete() const { return d_->complete; }
const std::string& voc_stream::stop_reason() const { return d_->stop_reason; }

bool voc_stream::read(std::vector<int16_t>& out, size_t frames) {
    d_->out = &out;
    const size_t target = out.size() + frames * static_cast<size_t>(d_->sound_channels);
    bool more = true;
    while (out.size() < target && (more = d_->step())) {
    }
    d_->out = nullptr;
    return more;
}

voc_sound voc_decode(const uint8_t* data, size_t size, std::vector<voc_block>* blocks, double max_rate) {
    voc_stream stream(data, size, max_rate, blocks);
    voc_sound sound;
    while (stream.read(sound.samples, 1 << 16)) {
    }
    sound.rate = stream.rate();
    sound.channels = stream.channels();
    sound.complete = stream.complete();
    sound.stop_reason = stream.stop_reason();
    return sound;
}
