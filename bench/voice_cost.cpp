// What a voice file costs: CPU time before it is heard and in all, and peak
// memory, played to a 48 kHz stereo output; each file in a child process of
// its own so that one file's peak does not hide another's.
//
//   bench_voice_cost [FILE...]     (default: the hostile inputs and voices/)
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "speech/voc.h"

namespace {

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long peak_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Runs in the child: what play_voice does before the first sample can sound
// (the sound made at the output's rate, the first part handed over), then
// the rest of the voice made and taken by the output as it plays. Prints CPU
// ms until heard and for the whole voice, and the peak's growth in MB.
void measure(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    audio_mixer mixer;
    mixer.rate = 48000;
    mixer.channels = 2;
    const long base = peak_kb();
    const double start = cpu_ms();
    voc_stream stream(bytes.data(), bytes.size(), mixer.rate);
    const int channels = stream.channels();
    int rate = static_cast<int>(stream.rate());
    // As play_voice: a voice of up to 10 s goes over whole; a longer one is
    // made at the output's rate, in pieces as it plays.
    std::vector<int16_t> piece;
    bool more = rate > 0 && stream.read(piece, static_cast<size_t>(10 * rate) + 1);
    voc_stream at_output(bytes.data(), bytes.size(), mixer.rate, nullptr, true);
    voc_stream& source = more && rate != mixer.rate ? at_output : stream;
    if (&source == &at_output) {
        rate = mixer.rate;
        piece.clear();
        more = source.read(piece, static_cast<size_t>(rate));
    }
    mixer_voice* voice = nullptr;
    size_t frames = piece.size() / static_cast<size_t>(std::max(channels, 1));
    size_t padding = 0;
    if (rate > 0 && !more)
        voice = mixer_make_voice(mixer, piece.data(), frames, channels, rate, &padding);
    else if (rate > 0 && (voice = mixer_open_voice(mixer, channels, rate)))
        mixer_put_voice(voice, piece.data(), frames, channels);
    const double heard = cpu_ms() - start;
    std::vector<int16_t> taken(48000);
    while (voice && more) {
        while (mixer_read_voice(voice, taken.data(), taken.size()) > 0) {
        }
        piece.clear();
        more = source.read(piece, static_cast<size_t>(rate / 4));
        frames += piece.size() / static_cast<size_t>(channels);
        mixer_put_voice(voice, piece.data(), piece.size() / static_cast<size_t>(channels), channels);
    }
    const double whole = cpu_ms() - start;
    const double grown = static_cast<double>(peak_kb() - base) / 1024.0;
    std::printf("%-24s %8zu B %8.1f ms %8.1f ms %7.1f MB %7.2f s at %6d Hz\n", path.substr(path.rfind('/') + 1).c_str(),
                bytes.size(), heard, whole, grown, rate > 0 ? static_cast<double>(frames) / rate : 0.0, rate);
    if (voice) mixer_free_voice(voice);
}

std::vector<std::string> files_in(const std::string& dir, const char* suffix) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.ends_with(suffix)) out.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files(argv + 1, argv + argc);
    if (files.empty()) {
        files = files_in(VOX_SOURCE_DIR "/tests/fuzz/regressions/voice", ".voc");
        const std::vector<std::string> pack = files_in(VOX_SOURCE_DIR "/voices", ".voc");
        files.insert(files.end(), pack.begin(), pack.end());
    }
    std::printf("%-24s %10s %11s %11s %10s %s\n", "file", "size", "until heard", "whole", "peak+", "sound");
    for (const std::string& f : files) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            measure(f);
            std::fflush(stdout);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    return 0;
}
