// What a voice file costs before it is heard: CPU time and peak memory of
// decoding it and handing it to a 48 kHz stereo output, each file in a child
// process of its own so that one file's peak does not hide another's.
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

double cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long peak_kb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Runs in the child: prints CPU ms, the peak's growth in MB and the sound's length.
void measure(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    audio_mixer mixer;
    mixer.rate = 48000;
    mixer.channels = 2;
    const long base = peak_kb();
    const double start = cpu_ms();
    const voc_sound s = voc_decode(bytes.data(), bytes.size(), nullptr, mixer.rate);
    const double decoded = cpu_ms() - start;
    size_t padding = 0;
    SDL_AudioStream* stream = s.frames() ? mixer_make_voice(mixer, s.samples.data(), s.frames(), s.channels,
                                                            static_cast<int>(s.rate), &padding)
                                         : nullptr;
    const double spent = cpu_ms() - start;
    const double grown = static_cast<double>(peak_kb() - base) / 1024.0;
    std::printf("%-24s %8zu B %8.1f ms %8.1f ms %7.1f MB %7.2f s at %6.0f Hz\n", path.substr(path.rfind('/') + 1).c_str(),
                bytes.size(), decoded, spent, grown, s.seconds(), s.rate);
    if (stream)
        SDL_FreeAudioStream(stream);
}

std::vector<std::string> files_in(const std::string& dir, const char* suffix)
{
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.ends_with(suffix))
                out.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files(argv + 1, argv + argc);
    if (files.empty()) {
        files = files_in(VOX_SOURCE_DIR "/tests/fuzz/regressions/voice", ".voc");
        const std::vector<std::string> pack = files_in(VOX_SOURCE_DIR "/voices", ".voc");
        files.insert(files.end(), pack.begin(), pack.end());
    }
    std::printf("%-24s %10s %11s %11s %10s %s\n", "file", "size", "decode CPU", "until heard", "peak+", "sound");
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
