// voxamelo-voc: looks into voice files, turns them into WAV files, and makes
// them from recordings, so that a parent can give the program their own voice.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "speech/voc.h"
#include "speech/voc_wav.h"

namespace {

// Inspects a voice file, decodes one to WAV, or encodes a WAV into one, and reports the outcome by
// exit status: 0 for success, 1 for a file that is refused or can't be read or written, 2 for a
// wrong command line. main picks the command from the argument count and the first word. Each
// command loads its whole input into memory and checks it there; decode and encode call write_all
// as their last step, so a refused input leaves the output path untouched.
constexpr int voice_rate = 22050;

// Asked for, the usage goes to standard output; after a wrong command line,
// to standard error.
int usage(std::FILE* to, int status) {
    std::fprintf(to,
                 "usage: voxamelo-voc info FILE\n"
                 "       voxamelo-voc decode FILE.voc OUT.wav\n"
                 "       voxamelo-voc encode IN.wav OUT.voc\n"
                 "       voxamelo-voc --help | --version\n");
    return status;
}

// Replaces whatever bytes held. An empty file still counts as read, so callers must check the size
// or contents themselves. On failure the message is already printed and the caller only returns 1.
bool read_all(const char* path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "voxamelo-voc: cannot open %s: %s\n", path, std::strerror(errno));
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "voxamelo-voc: cannot read %s\n", path);
        return false;
    }
    return true;
}

// Written beside the target and renamed over it, so a failed write never
// leaves half a file under the name the program looks for.
bool write_all(const char* path, const std::vector<uint8_t>& bytes) {
    const std::string temporary = std::string(path) + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so a full disk may show only here. The stream
        // keeps its failed state, so the one test below covers opening, writing and closing.
        out.close();
        if (!out) {
            std::fprintf(stderr, "voxamelo-voc: cannot write %s\n", path);
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path) != 0) {
        std::fprintf(stderr, "voxamelo-voc: cannot write %s: %s\n", path, std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

int info(const char* path) {
    std::vector<uint8_t> bytes;
    if (!read_all(path, bytes)) return 1;
    std::printf("%s: %zu bytes\n", path, bytes.size());
    const voc_check check = voc_check_header(bytes.data(), bytes.size());
    if (bytes.size() >= voc_header_size) {
        // Both fields are stored low byte first. Bytes 0x0A, 0x01 give 0x010A, printed as version
        // 1.10.
        const unsigned version = bytes[22] | bytes[23] << 8;
        std::printf("version %u.%02u, first block at %u\n", version >> 8, version & 0xFF, bytes[20] | bytes[21] << 8);
    }
    // Only a file too short for its header ends here. A longer one that failed the check still
    // gets its blocks listed, and the verdict comes last.
    if (bytes.size() < voc_header_size) {
        std::printf("not played: %s\n", voc_check_text(check));
        return 1;
    }
    std::vector<voc_block> blocks;
    const voc_sound sound = voc_decode(bytes.data(), bytes.size(), &blocks);
    std::printf("blocks:\n");
    for (const voc_block& b : blocks)
        std::printf("  at %-8zu type %d, %u bytes: %s\n", b.offset, b.type, b.size, b.detail.c_str());
    std::printf("sound: %.0f Hz, %s, %zu samples, %.3f s\n", sound.rate, sound.channels == 2 ? "stereo" : "mono",
                sound.frames(), sound.seconds());
    // A sound that stops early is reported but does not change the status.
    if (!sound.complete) std::printf("the sound stops early: %s\n", sound.stop_reason.c_str());
    if (check != voc_check::ok) {
        std::printf("not played: %s\n", voc_check_text(check));
        return 1;
    }
    std::printf("accepted for playing\n");
    return 0;
}

int decode(const char* in_path, const char* out_path) {
    std::vector<uint8_t> bytes;
    if (!read_all(in_path, bytes)) return 1;
    const voc_check check = voc_check_header(bytes.data(), bytes.size());
    if (check != voc_check::ok) {
        std::fprintf(stderr, "voxamelo-voc: %s is not played by the program: %s\n", in_path, voc_check_text(check));
        return 1;
    }
    const voc_sound sound = voc_decode(bytes.data(), bytes.size());
    if (!sound.complete)
        std::fprintf(stderr, "voxamelo-voc: %s: the sound stops early: %s\n", in_path, sound.stop_reason.c_str());
    // The decoded rate can be fractional and is rounded for the WAV. Zero or less falls back to
    // 22050.
    const int rate = sound.rate > 0 ? static_cast<int>(std::lround(sound.rate)) : voice_rate;
    return write_all(out_path, wav_write16(sound.samples.data(), sound.frames(), sound.channels, rate)) ? 0 : 1;
}

int encode(const char* in_path, const char* out_path) {
    std::vector<uint8_t> bytes;
    if (!read_all(in_path, bytes)) return 1;
    wav_audio wav;
    std::string error;
    if (!wav_read(bytes, wav, error)) {
        std::fprintf(stderr, "voxamelo-voc: %s: %s\n", in_path, error.c_str());
        return 1;
    }
    // Samples are interleaved, so 6 stereo samples make 3 frames. This and the division by the
    // rate below need wav_read to have left both values non-zero.
    const size_t frames = wav.samples.size() / static_cast<size_t>(wav.channels);
    if (frames == 0) {
        std::fprintf(stderr, "voxamelo-voc: %s holds no sound\n", in_path);
        return 1;
    }
    // Known before any work is done: how long the voice file would be.
    const double seconds = static_cast<double>(frames) / wav.rate;
    // Sixteen-bit mono takes two bytes a sample, hence 2.0 * voice_rate bytes a second. A 25 s
    // recording would need 551250 samples, or 1102500 bytes.
    const double longest = static_cast<double>(voc_size_limit - voc_header_size - 17) / (2.0 * voice_rate);
    if (seconds * voice_rate > longest * voice_rate - 1) {
        std::fprintf(stderr, "voxamelo-voc: %s lasts %.1f s; a voice file holds at most %.1f s\n", in_path, seconds,
                     longest);
        return 1;
    }
    std::vector<float> mono(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < wav.channels; ++c) sum += wav.samples[f * wav.channels + c];
        // Averaging keeps the mix in range: two channels at 1.0 give 1.0, where a plain sum would
        // give 2.0.
        mono[f] = sum / static_cast<float>(wav.channels);
    }
    // Resampling changes the length, so from here on sizes come from mono.size(), not frames.
    mono = voc_resample(mono, 1, wav.rate, voice_rate);
    std::vector<int16_t> samples(mono.size());
    // Full scale 1.0 scales to 32768, one more than int16_t holds, so values are clamped to 32767
    // before the cast.
    for (size_t i = 0; i < mono.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(std::fmax(-32768.0f, std::fmin(32767.0f, mono[i] * 32768.0f))));
    const std::vector<uint8_t> voc = voc_encode(samples.data(), samples.size(), voice_rate);
    // The earlier test was an estimate from the duration; this one uses the real size, and a file
    // exactly at the limit is refused too.
    if (voc.size() >= voc_size_limit) {
        std::fprintf(stderr, "voxamelo-voc: %s lasts %.1f s; a voice file holds at most %.1f s\n", in_path, seconds,
                     longest);
        return 1;
    }
    return write_all(out_path, voc) ? 0 : 1;
}

}  // namespace

// argc counts the program name, so info with one file makes 3. A missing or extra argument matches
// no command and falls through to the usage text with status 2.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "info") == 0) return info(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "decode") == 0) return decode(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "encode") == 0) return encode(argv[2], argv[3]);
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return usage(stdout, 0);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("voxamelo-voc %s\n", VOX_VERSION);
        return 0;
    }
    return usage(stderr, 2);
}
